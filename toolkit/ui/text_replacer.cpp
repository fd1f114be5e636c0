/*
 * Fills a label's placeholders through one driving replacer. OnStart settles which one drives and
 * has it collect the others. LateUpdate then starts again from the saved text, so a changed value
 * shows on the next pass.
 */
#include "toolkit/ui/text_replacer.h"

#include "engine/core/reflect.h"
#include "toolkit/dialog_box/dialog_box_data.h"
#include "toolkit/ui/text_resource.h"

namespace StudioWorbel::Tools {

std::string TextReplacerBase::ReplaceAll(std::string text, const std::string& placeholder,
                                         const std::string& value) {
    if (placeholder.empty()) return text;
    // The search resumes after the inserted value, so replacing "{0}" by "{0}!" ends after one
    // step instead of looping.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

void TextReplacerBase::OnStart() {
    Base::OnStart();
    std::vector<TextReplacerBase*> gathered = gameObject()->GetComponentsInChildren<TextReplacerBase>(true);
    bool driven = false;
    for (TextReplacerBase* r : gathered)
        if (r != this && r->_isFirst) driven = true;
    area = GetComponent<Engine::Text>();
    if (!driven) {
        _isFirst = true;
        // Must be saved before LateUpdate first overwrites the label, which would lose the
        // placeholders.
        if (Engine::Text* label = area.Get()) _initialText = label->text;
        for (TextReplacerBase* r : gathered)
            if (r != this) replacers.emplace_back(r);
    }
    InitData();
}

void TextReplacerBase::LateUpdate() {
    Engine::Text* label = area.Get();
    if (!_isFirst || !label) return;
    UpdateReplace();
    std::string text = ReplaceAll(_initialText, toReplace, ReplaceBy());
    // Each step works on the previous result, so a value containing "{1}" is itself filled by a
    // later replacer for "{1}".
    for (const auto& ref : replacers)
        if (TextReplacerBase* r = ref.Get()) {
            r->UpdateReplace();
            text = ReplaceAll(text, r->toReplace, r->ReplaceBy());
        }
    label->text = text;
}

void TextReplacer::OnInit(const DialogBox_DataElement* datas) {
    if (datas && datas->kind == DialogBox_DataElement::Kind::String) replaceBy = datas->text;
}

// Called from OnStart, so it overwrites a value set earlier through SetReplaceBy.
void TextReplacer_Version::InitData() {
    _version = TextResource::Read("version");
}

ENGINE_REGISTER(TextReplacerBase) {}
ENGINE_REGISTER(TextReplacer) {}
ENGINE_REGISTER(TextReplacer_Store) {}
ENGINE_REGISTER(TextReplacer_Version) {}

}  // namespace StudioWorbel::Tools
