#include <iostream>
#include <string>
#include <vector>

#include "hosts/desktop/DesktopGame.h"
#include "hosts/desktop/PlayerMain.h"

// hxplay runs the game: its application object takes the player's launch and lifecycle events.
int main(int argc, char** argv) {
    const hx::desktop::DesktopGame game;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return hx::desktop::PlayerMain::run(args, hx::desktop::PlayerEnvironment::fromProcess(), std::cin, std::cout,
                                        std::cerr);
}
