/*
 * Publishes TsSkinProvider's settings, with its skin data, so that form definitions can be read
 * into a provider. StaticClassInfo builds the description once, using the AlignmentNames table for
 * the caption alignment.
 */
#include "controls/s_skin_provider.h"

#include "app/framework/class_info.h"

namespace kalvo {

namespace {

// Maps the alignment names written in form definitions to TAlignment values.
const TEnumInfo AlignmentNames{
    {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}}};

} // namespace

const TClassInfo& TsSkinProvider::StaticClassInfo() {
    using P = TsSkinProvider;
    // Built on the first call and kept afterwards; the chained property names must match those in
    // form definitions.
    static const TClassInfo info =
        PublishSkinData(
            TClassBuilder<P>("TsSkinProvider", &TComponent::StaticClassInfo()).Creatable())
            .Enum("CaptionAlignment", AlignmentNames, &P::CaptionAlignment, &P::SetCaptionAlignment)
            .Boolean("DrawNonClientArea", &P::DrawNonClientArea, &P::SetDrawNonClientArea)
            .Boolean("ShowAppIcon", &P::ShowAppIcon, &P::SetShowAppIcon)
            .Boolean("UseGlobalColor", &P::UseGlobalColor, &P::SetUseGlobalColor)
            .String("TitleSkin", &P::TitleSkin, &P::SetTitleSkin)
            .String("MenuLineSkin", &P::MenuLineSkin, &P::SetMenuLineSkin)
            .Boolean("ScreenSnap", &P::ScreenSnap, &P::SetScreenSnap)
            .Integer("SnapBuffer", &P::SnapBuffer, &P::SetSnapBuffer)
            .Boolean("MakeSkinMenu", &P::MakeSkinMenu, &P::SetMakeSkinMenu)
            .Build();
    return info;
}

} // namespace kalvo
