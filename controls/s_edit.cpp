/*
 * Ties the caption label to the box's life. The label is re-aligned after loading and after every
 * change of bounds, and it is told when the box is shown, hidden, enabled or disabled. The class
 * info publishes the label's settings as BoundLabel.* properties, which reach the TsBoundLabel
 * only through its getters and setters.
 */
#include "controls/s_edit.h"

#include "app/framework/class_info.h"

namespace kalvo {

void TsEdit::Loaded() {
    TsSkinned::Loaded();
    // Runs after the base's Loaded, so the label is placed against the bounds the load left.
    BoundLabel.AlignLabel();
}

void TsEdit::SetBounds(int left, int top, int width, int height) {
    // The base moves the box first, so AlignLabel places the label against the new bounds.
    TsSkinned::SetBounds(left, top, width, height);
    BoundLabel.AlignLabel();
}

void TsEdit::WndProc(TMessage& message) {
    // The message reaches the base first, and ControlStateChanged runs after it for visibility and
    // enabled changes only.
    TsSkinned::WndProc(message);
    switch (message.Msg) {
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        BoundLabel.ControlStateChanged();
        break;
    default:
        break;
    }
}

const TClassInfo& TsEdit::StaticClassInfo() {
    using E = TsEdit;
    // Maps the stored names to TsCaptionLayout values for the BoundLabel.Layout property.
    static const TEnumInfo LayoutNames{{{"sclLeft", sclLeft},
                                        {"sclTopLeft", sclTopLeft},
                                        {"sclTopCenter", sclTopCenter},
                                        {"sclTopRight", sclTopRight}}};
    static const TClassInfo info =
        PublishSkinData(TClassBuilder<E>("TsEdit", &TEdit::StaticClassInfo()).Creatable())
            .Boolean(
                "BoundLabel.Active", [](const E& e) { return e.BoundLabel.Active(); },
                [](E& e, bool active) { e.BoundLabel.SetActive(active); })
            .String(
                "BoundLabel.Caption", [](const E& e) { return e.BoundLabel.Caption(); },
                [](E& e, const std::wstring& caption) { e.BoundLabel.SetCaption(caption); })
            .Integer(
                "BoundLabel.Indent", [](const E& e) { return e.BoundLabel.Indent(); },
                [](E& e, int indent) { e.BoundLabel.SetIndent(indent); })
            .Enum(
                "BoundLabel.Layout", LayoutNames, [](const E& e) { return e.BoundLabel.Layout(); },
                [](E& e, TsCaptionLayout layout) { e.BoundLabel.SetLayout(layout); })
            .Integer(
                "BoundLabel.MaxWidth", [](const E& e) { return e.BoundLabel.MaxWidth(); },
                [](E& e, int width) { e.BoundLabel.SetMaxWidth(width); })
            .Boolean(
                "BoundLabel.UseSkinColor", [](const E& e) { return e.BoundLabel.UseSkinColor(); },
                [](E& e, bool use) { e.BoundLabel.SetUseSkinColor(use); })
            .Build();
    return info;
}

} // namespace kalvo
