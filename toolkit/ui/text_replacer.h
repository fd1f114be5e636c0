// Text labels with placeholders filled at run time.
//
// A label's text keeps its placeholders ("Version {0} on {1}"); each replacer on the label's object (or
// below it) fills one placeholder (`toReplace`, "{0}" by default) with its ReplaceBy(). The first replacer
// to start drives the label: after each frame's updates it rebuilds the text from the authored one, its
// own value first, then every other replacer's in hierarchy order. An empty placeholder is skipped.
//
//     { "type": "TextReplacer", "toReplace": "{0}", "replaceBy": "Anna" }
//     { "type": "TextReplacer_Store", "toReplace": "{1}" }          // "Google Store"
//     { "type": "TextReplacer_Version" }                            // the built-in text "version"
// A TextReplacer inside a dialog-box element takes a string data entry as its value.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "toolkit/dialog_box/i_dialog_button.h"

namespace StudioWorbel::Tools {

class TextReplacerBase : public Engine::Component {
    ENGINE_OBJECT(TextReplacerBase, Engine::Component)
public:
    std::string toReplace = "{0}";

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("toReplace", toReplace);
    }
    virtual void SetReplaceBy(const std::string& value) = 0;
    virtual std::string ReplaceBy() const = 0;
    virtual void InitData() {}
    virtual void UpdateReplace() {}

    bool isFirst() const { return _isFirst; }
    const std::string& initialText() const { return _initialText; }

    // Every occurrence of `placeholder` in `text` by `value`; an empty placeholder changes nothing.
    static std::string ReplaceAll(std::string text, const std::string& placeholder, const std::string& value);

protected:
    void OnStart() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Text> area;
    std::string _initialText;
    bool _isFirst = false;
    std::vector<Engine::Ref<TextReplacerBase>> replacers;
};

class TextReplacer : public TextReplacerBase, public IDialogButton {
    ENGINE_OBJECT(TextReplacer, TextReplacerBase)
public:
    std::string replaceBy;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("replaceBy", replaceBy);
    }
    void SetReplaceBy(const std::string& value) override { replaceBy = value; }
    std::string ReplaceBy() const override { return replaceBy; }
    void OnInit(const DialogBox_DataElement* datas) override;
    void OnClick(const DialogBox_DataElement*) override {}
};

// The store's display name; a TextReplacer with its own default.
class TextReplacer_Store : public TextReplacer {
    ENGINE_OBJECT(TextReplacer_Store, TextReplacer)
public:
    TextReplacer_Store() { replaceBy = "Google Store"; }
};

class TextReplacer_Version : public TextReplacerBase {
    ENGINE_OBJECT(TextReplacer_Version, TextReplacerBase)
public:
    void SetReplaceBy(const std::string& value) override { _version = value; }
    std::string ReplaceBy() const override { return _version; }
    void InitData() override;

private:
    std::string _version;
};

}  // namespace StudioWorbel::Tools
