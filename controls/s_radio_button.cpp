/*
 * Builds TsRadioButton's class information once, as a creatable class derived from TRadioButton's
 * with the skin-data properties published on top.
 */
#include "controls/s_radio_button.h"

#include "app/framework/class_info.h"

namespace kalvo {

const TClassInfo& TsRadioButton::StaticClassInfo() {
    static const TClassInfo info =
        PublishSkinData(
            TClassBuilder<TsRadioButton>("TsRadioButton", &TRadioButton::StaticClassInfo())
                .Creatable())
            .Build();
    return info;
}

} // namespace kalvo
