#pragma once

#include <string>
#include <vector>

#include "game/scene/HXLayer.h"

// The command words of the script language and how each is written. The location's command table
// is filled from it, and the baker checks scripts against it.
class HXScriptVocabulary {
public:
    enum class Form {
        Bare,       // a word alone: show_journal
        Call,       // a word with arguments: appear(key)
        Block,      // a call with a block: delay(2){...}, on_click_with(key){...}
        If,         // if(condition){...} else {...}
        Condition,  // only inside an if: is_shown(key, true)
    };
    struct Word {
        const char* word;
        HXLayer::ScriptCommandType type;
        Form form;
    };

    // The 46 words, in the order of HXLayer::ScriptCommandType.
    [[nodiscard]] static const std::vector<Word>& words();
    // The word's entry, or nullptr for a word the game does not know.
    [[nodiscard]] static const Word* find(const std::string& word);
};
