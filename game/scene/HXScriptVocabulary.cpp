/*
 * Holds the single table that ties each script word to its command type and written form, and
 * looks words up in it. find() walks the same list that words() hands out, so a row added there is
 * known to both at once. The table is constant after it is built, and nothing here changes or
 * copies it for a caller.
 */
#include "game/scene/HXScriptVocabulary.h"

const std::vector<HXScriptVocabulary::Word>& HXScriptVocabulary::words() {
    using Type = HXLayer::ScriptCommandType;
    // Built on the first call and kept until the program ends, so references to it and pointers to
    // its entries stay valid for callers. Each entry points at a string literal and owns no
    // memory.
    static const std::vector<Word> kWords = {
        {"hide_closeup", Type::HideCloseup, Form::Bare},
        {"show_journal", Type::ShowJournal, Form::Bare},
        {"hide_hud", Type::HideHud, Form::Bare},
        {"show_inventory", Type::ShowInventory, Form::Bare},
        {"hide_inventory", Type::HideInventory, Form::Bare},
        {"show_prof", Type::ShowProf, Form::Bare},
        {"hide_prof", Type::HideProf, Form::Bare},
        {"hide_prof_text", Type::HideProfText, Form::Bare},
        {"start_minigame", Type::StartMinigame, Form::Bare},
        {"clear_profile", Type::ClearProfile, Form::Bare},
        {"show_rate", Type::ShowRate, Form::Bare},
        {"show_closeup", Type::ShowCloseup, Form::Call},
        {"goto_scene", Type::GotoScene, Form::Call},
        {"add_page", Type::AddPage, Form::Call},
        {"add_item", Type::AddItem, Form::Call},
        {"remove_item", Type::RemoveItem, Form::Call},
        {"show_prof_text", Type::ShowProfText, Form::Call},
        {"if", Type::If, Form::If},
        {"is_shown", Type::IsShown, Form::Condition},
        {"is_active", Type::IsActive, Form::Condition},
        {"check_variable", Type::CheckVariable, Form::Condition},
        {"set_variable", Type::SetVariable, Form::Call},
        {"increase_variable", Type::IncreaseVariable, Form::Call},
        {"decrease_variable", Type::DecreaseVariable, Form::Call},
        {"set_busy", Type::SetBusy, Form::Call},
        {"delay", Type::Delay, Form::Block},
        {"run_script", Type::RunScript, Form::Call},
        {"run_action", Type::RunAction, Form::Call},
        {"stop_all_actions", Type::StopAllActions, Form::Call},
        {"remove", Type::Remove, Form::Call},
        {"appear", Type::Appear, Form::Call},
        {"on_click_with", Type::OnClickWith, Form::Block},
        {"echo", Type::Echo, Form::Call},
        {"set_shown", Type::SetShown, Form::Call},
        {"set_hidden", Type::SetHidden, Form::Call},
        {"set_active", Type::SetActive, Form::Call},
        {"set_inactive", Type::SetInactive, Form::Call},
        {"set_anchor", Type::SetAnchor, Form::Call},
        {"add_hint", Type::AddHint, Form::Call},
        {"remove_hint", Type::RemoveHint, Form::Call},
        {"sound", Type::Sound, Form::Call},
        {"play_video", Type::PlayVideo, Form::Call},
        {"hide_particle_system", Type::HideParticleSystem, Form::Call},
        {"stop_particle_system", Type::StopParticleSystem, Form::Call},
        {"show_particle_system", Type::ShowParticleSystem, Form::Call},
        {"set_zoom", Type::SetZoom, Form::Call},
    };
    return kWords;
}

const HXScriptVocabulary::Word* HXScriptVocabulary::find(const std::string& word) {
    for (const Word& entry : words()) {
        // Compares the characters of the whole word, case included: "hide_prof" does not match the
        // entry "hide_prof_text", and "appear(key)" matches nothing. The caller must cut off
        // arguments and white space first. With so few entries a linear scan is enough, and as no
        // word stands twice the order does not affect the result.
        if (word == entry.word) {
            return &entry;
        }
    }
    return nullptr;
}
