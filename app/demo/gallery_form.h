// The skin gallery: the demo program's second window, read from gallery_form.form. It shows
// the skinned controls in the skin its definition carries (every speed button style, group
// boxes, panels, labels), for the people who draw skins and for the tests of the skin's looks.
#pragma once

#include "app/framework/class_info.h"
#include "app/framework/form.h"

namespace kalvo {

class TGalleryForm : public TForm {
public:
    explicit TGalleryForm(TComponent* owner);
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Shows the window beside `form`: to its right, its top level with the form's, without
    // taking the activation from it. Where the screen's work area is too narrow for both, the
    // form moves left as far as needed (never past the work area's left edge) to make room.
    void ShowBeside(TForm& form);
    // The same beside the application's main form, once the message loop runs, that is once
    // the main form is shown and active.
    void ShowBesideMainFormLater();

protected:
    void WndProc(TMessage& message) override;
};

} // namespace kalvo
