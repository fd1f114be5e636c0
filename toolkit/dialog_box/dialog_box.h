// Dialog boxes: windows described entirely by data, built once from templates and shown again later.
//
// A DialogBox asset names the window template (an object with a DialogBoxTemplate) and lists its elements
// in display order:
//     { "type": "DialogBox", "dialogBoxTemplate": "@templates/DialogWindow", "elements": [
//         { "type": "Text", "label": "Title", "text": { "category": 1, "entry": 0 } },
//         { "type": "Horizontal", "horizontalTemplate": "@templates/DialogRow", "elements": [
//             { "type": "Button", "label": "Website", "sendData": true, "idData": { "value": "website" },
//               "buttonTemplate": "@templates/DialogLinkButton", "buttonText": { "category": 1, "entry": 2 }
//               },
//             { "type": "Button", "label": "Close", "buttonText": { "category": 1, "entry": 3 } } ] } ] }
//
//     DialogBox::Show(asset);            // PooledDialogBox::Instance()->Show(asset)
//
// Building (first Show): the template is cloned under the pool's object (a canvas drawn at order 1000),
// each element is cloned into the current container (a row's nested elements into the row), texts and
// button labels are bound to their TranslationData (a missing table reference means the shipped table),
// and the window starts hidden. Showing activates it and moves it above its siblings; showing a shown one
// changes nothing.
//
// An element's data (DialogBoxEventData, by `idData.value`) is handed to the first IDialogButton inside it;
// a click on a button element fires its `events`, then: selector data fires its triggers; otherwise, with
// no IDialogButton inside, the window closes through its ReturnHome component; then the IDialogButton gets
// OnClick. A button without a ReturnHome in its window and without data simply does nothing more.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "toolkit/dialog_box/dialog_box_data.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/override/scriptable_override.h"
#include "toolkit/translation/translation_asset.h"

namespace Engine {
class Button;
}

namespace StudioWorbel::Tools {

enum class ElementType { None = 0, Horizontal = 1, Text = 2, TemplateObject = 3, Button = 4 };

// One element of a dialog; its `type` says which of the fields below it uses.
struct DialogElement {
    ElementType type = ElementType::None;
    std::string label;
    bool sendData = false;
    DialogIdentifier idData;
    Engine::Ref<Engine::GameObject> horizontalTemplate;  // Horizontal
    std::vector<DialogElement> elements;                 // Horizontal
    Engine::Ref<Engine::GameObject> textTemplate;        // Text (the window's default when unset)
    TranslationData text;                                // Text
    Engine::Ref<Engine::GameObject> imageTemplate;       // TemplateObject
    Engine::Ref<Engine::GameObject> buttonTemplate;      // Button (the window's default when unset)
    TranslationData buttonText;                          // Button
    std::vector<Selector> events;                        // Button

    ElementType DialogElementType() const { return type; }

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("label", label);
        v("sendData", sendData);
        v("idData", idData);
        v("horizontalTemplate", horizontalTemplate);
        v("elements", elements);
        v("textTemplate", textTemplate);
        v("text", text);
        v("imageTemplate", imageTemplate);
        v("buttonTemplate", buttonTemplate);
        v("buttonText", buttonText);
        v("events", events);
    }
};

class DialogBox : public ScriptableOverride<DialogBox> {
    ENGINE_OBJECT(DialogBox, ScriptableOverride<DialogBox>)
public:
    Engine::Ref<Engine::GameObject> dialogBoxTemplate;
    std::vector<DialogElement> elements;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("dialogBoxTemplate", dialogBoxTemplate);
        v("elements", elements);
    }
    static void Show(DialogBox* dialogBox);
};

// On the window template: where elements go and the default templates.
class DialogBoxTemplate : public Engine::Component {
    ENGINE_OBJECT(DialogBoxTemplate, Engine::Component)
public:
    Engine::Ref<Engine::Transform> contentTransform;
    Engine::Ref<Engine::GameObject> defaultButtonTemplate;
    Engine::Ref<Engine::GameObject> defaultTextTemplate;
    Engine::Ref<Engine::Transform> currentTransform;

    DialogBoxTemplate() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("contentTransform", contentTransform);
        v("defaultButtonTemplate", defaultButtonTemplate);
        v("defaultTextTemplate", defaultTextTemplate);
    }
    bool IsActive() const;
    // Activates (and moves the window last among its siblings, so it draws above them) or hides it.
    void SetActive(bool active);
};

// Closes the window it belongs to (deactivates the window's root): the close path of dialog buttons.
class ReturnHome : public Engine::Component {
    ENGINE_OBJECT(ReturnHome, Engine::Component)
public:
    ReturnHome() { SetWantsUpdates(false); }
    void Close();
};

class PooledDialogBox : public MonoSingleton<PooledDialogBox> {
    ENGINE_OBJECT(PooledDialogBox, MonoSingleton<PooledDialogBox>)
public:
    static constexpr int kCanvasOrder = 1000;

    PooledDialogBox() { SetWantsUpdates(false); }
    void Init() override;
    // Builds the window on first use, then shows it. nullptr when the asset has no usable template.
    DialogBoxTemplate* Show(DialogBox* toShow);
    DialogBoxTemplate* Window(const DialogBox* dialogBox) const;

private:
    DialogBoxTemplate* Build(DialogBox* dialogBox);
    void AddElements(DialogBoxTemplate* window, const std::vector<DialogElement>& elements);
    void AddElement(DialogBoxTemplate* window, const DialogElement& element);
    void AttachData(DialogBoxTemplate* window, Engine::GameObject* created, const DialogElement& element,
                    Engine::Button* button);
    std::map<const DialogBox*, Engine::Ref<DialogBoxTemplate>> dialogBoxes;
};

class DialogBoxCaller : public Engine::Component {
    ENGINE_OBJECT(DialogBoxCaller, Engine::Component)
public:
    Engine::Ref<DialogBox> toCall;

    DialogBoxCaller() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("toCall", toCall);
    }
    void CallDialogBox();
};

// On a button: each click fires the triggers of the default event data's entry `toCallOnRestore`.
class EventDataCaller : public Engine::Component {
    ENGINE_OBJECT(EventDataCaller, Engine::Component)
public:
    DialogIdentifier toCallOnRestore;

    EventDataCaller() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("toCallOnRestore", toCallOnRestore);
    }

protected:
    void OnCreate() override;
};

}  // namespace StudioWorbel::Tools
