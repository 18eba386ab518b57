/*
 * Shows the skin gallery as a second top-level window next to the main form. The constructor loads
 * the form from its "gallery_form" resource and then runs DoCreate. ShowBesideMainFormLater posts
 * a private message to the gallery's own window, and WndProc handles it once the message loop
 * dispatches it, by placing the gallery beside the application's main form. ShowBeside sets both
 * windows' bounds inside the screen's work area and shows the gallery through SetVisible.
 */
#include "app/demo/gallery_form.h"

#include "app/framework/application.h"
#include "app/framework/form_resources.h"

#include <algorithm>

namespace kalvo {

namespace {

// Posted to the gallery's own window by ShowBesideMainFormLater.
constexpr UINT WM_GALLERY_SHOW = WM_APP + 0x100;
// Between the two windows.
constexpr int WindowGap = 8;

} // namespace

TGalleryForm::TGalleryForm(TComponent* owner) : TForm(owner) {
    ReadFormResource(*this, "gallery_form", {});
    DoCreate();
}

const TClassInfo& TGalleryForm::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TGalleryForm>("TGalleryForm", &TForm::StaticClassInfo()).Build();
    return info;
}

void TGalleryForm::ShowBeside(TForm& form) {
    HWND window = Handle();
    // The primary screen's size, used as the area unless SPI_GETWORKAREA replaces it with the work
    // area.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int form_left = form.Left();
    // For example, with the work area's right edge at 1920, the form at left 100 and width 1200,
    // and the gallery 700 wide: left = 1308 and overflow = 88. The shift is min(88, 100) = 88, so
    // the form moves to 12 and the gallery to 1220. A form at left 50 moves only 50, so the
    // gallery still runs 38 past the edge.
    int left = form_left + form.Width() + WindowGap;
    const int overflow = left + Width() - int(work.right);
    if (overflow > 0) {
        const int shift = std::min(overflow, std::max(0, form_left - int(work.left)));
        form.SetBounds(form_left - shift, form.Top(), form.Width(), form.Height());
        left -= shift;
    }
    // Keeps the form's top but moves it up so the gallery's bottom stays in the work area. The
    // outer max wins, so a gallery taller than the work area starts at its top.
    const int top = std::max(int(work.top), std::min(form.Top(), int(work.bottom) - Height()));
    SetBounds(left, top, Width(), Height());
    // Visible through the framework's own change of visibility, which shows a window without
    // activating it.
    SetVisible(true);
    UpdateWindow(window);
}

void TGalleryForm::ShowBesideMainFormLater() {
    PostMessageW(Handle(), WM_GALLERY_SHOW, 0, 0);
}

void TGalleryForm::WndProc(TMessage& message) {
    if (message.Msg == WM_GALLERY_SHOW) {
        // The message is consumed here and never reaches TForm::WndProc. Nothing happens without
        // an application or main form, or when the gallery is itself the main form.
        TForm* main_form = Application ? Application->MainForm() : nullptr;
        if (main_form && main_form != this)
            ShowBeside(*main_form);
        return;
    }
    TForm::WndProc(message);
}

} // namespace kalvo
