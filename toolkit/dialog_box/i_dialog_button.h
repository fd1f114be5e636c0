// IDialogButton: a component inside a dialog-box element that takes the element's data.
//
// When a dialog box is built, the first IDialogButton of each element gets OnInit with the element's data
// entry (when the element sends its data) or nullptr; a click on the element's button then calls OnClick
// the same way. A LaunchLink takes a string entry as its link, a TextReplacer as its text.
#pragma once

namespace StudioWorbel::Tools {

struct DialogBox_DataElement;

struct IDialogButton {
    virtual ~IDialogButton() = default;
    virtual void OnInit(const DialogBox_DataElement* datas) = 0;
    virtual void OnClick(const DialogBox_DataElement* datas) = 0;
};

}  // namespace StudioWorbel::Tools
