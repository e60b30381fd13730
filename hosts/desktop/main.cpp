#include <iostream>
#include <string>
#include <vector>

#include "hosts/desktop/PlayerMain.h"

// The game's desktop start-up installs its hooks here (hx::desktop::GameStartup::install) before
// the player runs; without them the player runs an empty engine scene.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return hx::desktop::PlayerMain::run(args, hx::desktop::PlayerEnvironment::fromProcess(), std::cin, std::cout,
                                        std::cerr);
}
