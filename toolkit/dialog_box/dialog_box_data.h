// The data a dialog box's elements are tied to, by identifier: DialogBoxEventData.
//
// One data asset of this class under "resources/DialogBoxEventData/" is the default; each entry has a
// label and either a text (handed to the element's IDialogButton: a link, a replacement text) or
// triggers (selectors fired by the element's button):
//     { "type": "DialogBoxEventData", "elements": [
//         { "label": { "value": "website" }, "kind": "String", "text": "https://example.org" },
//         { "label": { "value": "cheer" }, "kind": "Selector", "triggers": [ {...} ] } ] }
// Addresses and other settings of dialogs live here, not in code.
#pragma once

#include <string>
#include <vector>

#include "toolkit/override/scriptable_override.h"
#include "toolkit/players/selector.h"

namespace StudioWorbel::Tools {

// The identifier an element and its data share; only `value` is compared.
struct DialogIdentifier {
    std::string value;
    template <class V>
    void Fields(V& v) {
        v("value", value);
    }
};

struct DialogBox_DataElement {
    enum class Kind { String = 0, Selector = 1 };
    DialogIdentifier label;
    Kind kind = Kind::String;
    std::string text;                // String data
    std::vector<Selector> triggers;  // Selector data

    template <class V>
    void Fields(V& v) {
        v("label", label);
        v("kind", kind);
        v("text", text);
        v("triggers", triggers);
    }
};

class DialogBoxEventData : public ScriptableOverride<DialogBoxEventData> {
    ENGINE_OBJECT(DialogBoxEventData, ScriptableOverride<DialogBoxEventData>)
public:
    std::vector<DialogBox_DataElement> elements;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("elements", elements);
    }
    // The first element whose label is `id`, or nullptr.
    const DialogBox_DataElement* GetData(const std::string& id) const;
    // GetData on the default asset; nullptr without one.
    static const DialogBox_DataElement* Find(const std::string& id);
};

}  // namespace StudioWorbel::Tools
