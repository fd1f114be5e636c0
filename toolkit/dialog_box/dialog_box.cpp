/*
 * Turns dialog assets into windows: each asset gets one window, built by cloning its template on
 * first show and then hidden and shown again rather than rebuilt. Build walks the asset's element
 * tree recursively, with the window's currentTransform as the shared cursor that says where the
 * next clone goes. AttachData then ties each created object to an entry of the default event data,
 * found by id, and gives buttons their click behaviour. ReturnHome and the two caller components
 * are the ways in and out from scene objects.
 */
#include "toolkit/dialog_box/dialog_box.h"

#include "engine/core/reflect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "toolkit/dialog_box/i_dialog_button.h"
#include "toolkit/translation/language_field.h"
#include "toolkit/translation/translation.h"

template <>
struct Engine::EnumNames<StudioWorbel::Tools::ElementType> {
    static constexpr std::array<const char*, 5> names{"None", "Horizontal", "Text", "TemplateObject",
                                                      "Button"};
};
template <>
struct Engine::EnumNames<StudioWorbel::Tools::DialogBox_DataElement::Kind> {
    static constexpr std::array<const char*, 2> names{"String", "Selector"};
};

namespace StudioWorbel::Tools {

namespace {
IDialogButton* FirstDialogButton(Engine::GameObject* go) {
    for (Engine::GameObject* o : go->Subtree(true))
        if (auto* b = o->GetComponent<IDialogButton>()) return b;
    return nullptr;
}

// Does nothing when the created object carries no Translation. The data is copied first, so
// filling in the built-in table leaves the dialog asset's own reference empty.
void BindTranslation(Engine::GameObject* created, const TranslationData& data) {
    auto* translation = created->GetComponentInChildren<Translation>(true);
    if (!translation) return;
    TranslationData bound = data;
    // A dialog asset usually names only the indices; the shipped table is the one meant then.
    if (!bound.reference) bound.reference = TranslationAsset::LoadBuiltIn();
    translation->Set(bound);
}
}  // namespace

// The first entry with a matching label wins when labels repeat. The pointer leads into
// `elements`, so use it at once and don't keep it across edits of that list.
const DialogBox_DataElement* DialogBoxEventData::GetData(const std::string& id) const {
    for (const auto& e : elements)
        if (e.label.value == id) return &e;
    return nullptr;
}

// Null means either no default event data or an unknown id; callers treat both alike.
const DialogBox_DataElement* DialogBoxEventData::Find(const std::string& id) {
    DialogBoxEventData* data = GetDefaultData();
    return data ? data->GetData(id) : nullptr;
}

void DialogBox::Show(DialogBox* dialogBox) {
    if (PooledDialogBox* pool = PooledDialogBox::Instance()) pool->Show(dialogBox);
}

bool DialogBoxTemplate::IsActive() const {
    return gameObject()->activeInHierarchy();
}

// Showing also moves the window to the last place among its siblings: with three children under
// the parent it gets index 2. A window without a parent gets 0.
void DialogBoxTemplate::SetActive(bool active) {
    gameObject()->SetActive(active);
    if (active)
        transform()->SetSiblingIndex(transform()->parent() ? transform()->parent()->childCount() - 1 : 0);
}

// Hides the nearest enclosing window without destroying it, so the pool can show it again. Outside
// a window the whole hierarchy from the root is hidden.
void ReturnHome::Close() {
    if (auto* window = gameObject()->GetComponentInParent<DialogBoxTemplate>())
        window->SetActive(false);
    else
        transform()->root()->gameObject()->SetActive(false);
}

void PooledDialogBox::Init() {
    Base::Init();
    // The windows draw in this canvas, above the game's own screens and below the pop-ups.
    if (!GetComponent<Engine::RectTransform>()) gameObject()->AddComponent<Engine::RectTransform>();
    auto* canvas = GetComponent<Engine::Canvas>();
    if (!canvas) canvas = gameObject()->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = kCanvasOrder;
    // A scaler already on the object keeps its own settings; only one added here is configured.
    if (!GetComponent<Engine::CanvasScaler>()) {
        auto* scaler = gameObject()->AddComponent<Engine::CanvasScaler>();
        scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1280.0f, 720.0f};
        scaler->matchWidthOrHeight = 1.0f;
        // The whole 1280x720 stays on screen whatever the shape: matching the height alone pushed the
        // windows' edges off a 4:3 tablet and an upright phone.
        scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
    }
}

// Null both for an asset never built and for a window destroyed since; Show builds anew in either
// case.
DialogBoxTemplate* PooledDialogBox::Window(const DialogBox* dialogBox) const {
    auto it = dialogBoxes.find(dialogBox);
    return it == dialogBoxes.end() ? nullptr : it->second.Get();
}

DialogBoxTemplate* PooledDialogBox::Show(DialogBox* toShow) {
    if (!toShow) return nullptr;
    DialogBoxTemplate* window = Window(toShow);
    if (!window) window = Build(toShow);
    if (window && !window->IsActive()) window->SetActive(true);
    return window;
}

// The template is checked before anything is cloned, so a failed build leaves no entry in
// `dialogBoxes` and the next Show tries again.
DialogBoxTemplate* PooledDialogBox::Build(DialogBox* dialogBox) {
    Engine::GameObject* source = dialogBox->dialogBoxTemplate.Get();
    if (!source || !source->GetComponent<DialogBoxTemplate>()) {
        Engine::Log::Error("Dialog box \"" + dialogBox->name() +
                           "\": dialogBoxTemplate has no DialogBoxTemplate");
        return nullptr;
    }
    Engine::GameObject* clone = Engine::GameObject::Instantiate(source, gameObject());
    auto* window = clone->GetComponent<DialogBoxTemplate>();
    dialogBoxes[dialogBox] = window;
    if (auto* canvas = clone->GetComponent<Engine::Canvas>()) canvas->sortingOrder = kCanvasOrder;
    // Must be set before AddElements, which reads its parent from here.
    window->currentTransform = window->contentTransform ? window->contentTransform : clone->transform();
    AddElements(window, dialogBox->elements);
    // Handed back hidden, so that Show finds it inactive and opens it through SetActive like a
    // reused one.
    window->SetActive(false);
    return window;
}

void PooledDialogBox::AddElements(DialogBoxTemplate* window, const std::vector<DialogElement>& elements) {
    for (const DialogElement& e : elements) AddElement(window, e);
}

void PooledDialogBox::AddElement(DialogBoxTemplate* window, const DialogElement& element) {
    Engine::GameObject* parent = window->currentTransform->gameObject();
    // A missing template yields null, and the element is skipped. An empty label keeps the name
    // the clone came with.
    auto clone = [parent](const Engine::Ref<Engine::GameObject>& tpl, const std::string& name) {
        Engine::GameObject* created = tpl ? Engine::GameObject::Instantiate(tpl.Get(), parent) : nullptr;
        if (created && !name.empty()) created->SetName(name);
        return created;
    };
    switch (element.type) {
        case ElementType::Horizontal: {
            Engine::GameObject* row = clone(element.horizontalTemplate, element.label);
            if (!row) return;
            // Children are cloned into the row, then the cursor steps back to the row's parent.
            // For content > row A > row B, finishing B returns to A and finishing A returns to
            // content, so later siblings land at the right level. A row without a template drops
            // its children too.
            window->currentTransform = row->transform();
            AddElements(window, element.elements);
            window->currentTransform = row->transform()->parent();
            return;
        }
        case ElementType::Text: {
            Engine::GameObject* created = clone(
                element.textTemplate ? element.textTemplate : window->defaultTextTemplate, element.label);
            if (!created) return;
            AttachData(window, created, element, nullptr);
            BindTranslation(created, element.text);
            return;
        }
        case ElementType::TemplateObject: {
            Engine::GameObject* created = clone(element.imageTemplate, element.label);
            if (created) AttachData(window, created, element, nullptr);
            return;
        }
        case ElementType::Button: {
            Engine::GameObject* created =
                clone(element.buttonTemplate ? element.buttonTemplate : window->defaultButtonTemplate,
                      element.label);
            if (!created) return;
            auto* button = created->GetComponentInChildren<Engine::Button>();
            if (button) {
                // The listener owns a copy because it outlives this call; later changes to the
                // element's event list don't reach a window already built.
                std::vector<Selector> events = element.events;
                button->onClick.AddListener([events]() mutable {
                    for (Selector& s : events) s.Fire();
                });
            }
            AttachData(window, created, element, button);
            BindTranslation(created, element.buttonText);
            return;
        }
        case ElementType::None:
            return;
    }
}

// `sendData` only decides whether the receiver is handed the entry; Selector triggers fire on
// click regardless. Without a button the receiver still gets OnInit, but no click is wired.
void PooledDialogBox::AttachData(DialogBoxTemplate* window, Engine::GameObject* created,
                                 const DialogElement& element, Engine::Button* button) {
    IDialogButton* receiver = FirstDialogButton(created);
    const DialogBox_DataElement* data = DialogBoxEventData::Find(element.idData.value);
    const DialogBox_DataElement* sent = element.sendData ? data : nullptr;
    if (receiver) receiver->OnInit(sent);
    if (!button) return;
    Engine::Ref<Engine::Object> receiverRef(receiver ? dynamic_cast<Engine::Object*>(receiver) : nullptr);
    Engine::Ref<DialogBoxTemplate> windowRef(window);
    const std::string id = element.idData.value;
    const bool sendData = element.sendData;
    // Remembered apart from the handle: a receiver destroyed later must not turn its button into a
    // closing one.
    const bool hasReceiver = receiver != nullptr;
    button->onClick.AddListener([receiverRef, windowRef, id, sendData, hasReceiver] {
        // Looked up again on each click: the event data is a setting and may be edited between clicks.
        const DialogBox_DataElement* d = DialogBoxEventData::Find(id);
        // A click on a Selector entry fires its triggers and closes nothing by itself. With a
        // String entry or none, a button without a receiver closes the window through its
        // ReturnHome, if it has one.
        if (d && d->kind == DialogBox_DataElement::Kind::Selector) {
            std::vector<Selector> triggers = d->triggers;
            for (Selector& s : triggers) s.Fire();
        } else if (!hasReceiver) {
            if (DialogBoxTemplate* w = windowRef.Get())
                if (auto* home = w->gameObject()->GetComponentInChildren<ReturnHome>(true)) home->Close();
        }
        if (auto* r = dynamic_cast<IDialogButton*>(receiverRef.Get())) r->OnClick(sendData ? d : nullptr);
    });
}

// An unset `toCall` passes null, which the pool ignores.
void DialogBoxCaller::CallDialogBox() {
    DialogBox::Show(toCall.Get());
}

// The id is fixed at creation, but its entry is looked up on each click. Unknown ids and String
// entries do nothing.
void EventDataCaller::OnCreate() {
    auto* button = GetComponent<Engine::Button>();
    if (!button) return;
    const std::string id = toCallOnRestore.value;
    button->onClick.AddListener([id] {
        const DialogBox_DataElement* d = DialogBoxEventData::Find(id);
        if (!d || d->kind != DialogBox_DataElement::Kind::Selector) return;
        // Firing from a copy keeps the loop valid even if a trigger changes the event data.
        std::vector<Selector> triggers = d->triggers;
        for (Selector& s : triggers) s.Fire();
    });
}

ENGINE_REGISTER(DialogBoxEventData) {}
ENGINE_REGISTER(DialogBox) {}
ENGINE_REGISTER(DialogBoxTemplate) {}
ENGINE_REGISTER(ReturnHome) {
    type.Method("Close", &ReturnHome::Close);
}
ENGINE_REGISTER(PooledDialogBox) {}
ENGINE_REGISTER(DialogBoxCaller) {
    type.Method("CallDialogBox", &DialogBoxCaller::CallDialogBox);
}
ENGINE_REGISTER(EventDataCaller) {}

}  // namespace StudioWorbel::Tools
