#pragma once

#include <any>

#include "engine/actions/CallFunc.h"

namespace hx {

// A call-back given the node that runs it and a value carried by the action. The value is held by
// copy in a std::any (clones copy it too); read it with std::any_cast, e.g.
//   CallFuncND::create([](Node* node, const std::any& data) { use(std::any_cast<int>(data)); }, 7)
class CallFuncND : public CallFunc {
public:
    using Function = std::function<void(Node*, const std::any&)>;

    static CallFuncND* create(Function function, std::any data);
    CallFuncND(Function function, std::any data);

    [[nodiscard]] CallFuncND* clone() const override;
    [[nodiscard]] CallFuncND* reverse() const override;
    [[nodiscard]] const std::any& getData() const { return data_; }

private:
    Function withData_;
    std::any data_;
};

}  // namespace hx
