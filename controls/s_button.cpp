/*
 * Registers TsButton's class information once, as a creatable class derived from TButton's that
 * also publishes its skin data.
 */
#include "controls/s_button.h"

#include "app/framework/class_info.h"

namespace kalvo {

const TClassInfo& TsButton::StaticClassInfo() {
    static const TClassInfo info =
        PublishSkinData(
            TClassBuilder<TsButton>("TsButton", &TButton::StaticClassInfo()).Creatable())
            .Build();
    return info;
}

} // namespace kalvo
