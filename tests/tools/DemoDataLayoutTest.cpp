// The baked demo data has the layout the game reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> expectedFiles() {
    std::vector<std::string> files{"Scenes/scene_list.txt",
                                   "Scenes/start_scene.xml",
                                   "Scenes/greenhouse.xml",
                                   "SplashScreens/1280x800.png",
                                   "Effects/hog_click.plist",
                                   "Effects/hog_highlight.plist",
                                   "SFX/Sounds/hog_effect.wav",
                                   "SFX/Sounds/pick_obj.wav",
                                   "SFX/Sounds/diary_page.wav",
                                   "SFX/Sounds/matches_hit.wav",
                                   "SFX/Sounds/lab_lightning.wav",
                                   "SFX/Organ/w1.mp3",
                                   "SFX/Organ/w21.mp3",
                                   "SFX/Organ/b15.mp3",
                                   "SFX/Music/title_theme.MP3",
                                   "SFX/Music/greenhouse_theme.MP3",
                                   "SFX/Music/greenhouse_ambience.MP3"};
    for (const char* region : {"europe", "jp", "ko"}) {
        files.push_back(std::string("Fonts/") + region + ".fnt");
        files.push_back(std::string("Fonts/") + region + ".png");
    }
    for (const char* language : {"En", "De", "Ru", "Ja"}) {
        for (const char* file : {"strings.xml", "logo_1.png", "logo_2.png"}) {
            files.push_back(std::string("Localized/") + language + "/" + file);
        }
    }
    for (const char* set : {"hd", "sd"}) {
        for (const char* atlas : {"interface", "items", "title", "greenhouse"}) {
            for (const char* extension : {".png", ".plist"}) {
                files.push_back(std::string("Textures/") + set + "/" + atlas + "-" + set + extension);
            }
        }
        files.push_back(std::string("Textures/") + set + "/diary/diary_p1.png");
    }
    return files;
}

TEST(DemoDataLayout, HoldsEveryFileTheGameReads) {
    const std::filesystem::path data(HX_DEMO_DATA_DIR);
    for (const std::string& file : expectedFiles()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(data / file)) << "missing " << (data / file).string();
        EXPECT_GT(std::filesystem::exists(data / file) ? std::filesystem::file_size(data / file) : 0u, 0u) << file;
    }
}

}  // namespace
