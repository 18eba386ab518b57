/*
 * Registers TsCheckBox's class information once, as a creatable class derived from TCheckBox's
 * that also publishes its skin data.
 */
#include "controls/s_check_box.h"

#include "app/framework/class_info.h"

namespace kalvo {

const TClassInfo& TsCheckBox::StaticClassInfo() {
    static const TClassInfo info =
        PublishSkinData(
            TClassBuilder<TsCheckBox>("TsCheckBox", &TCheckBox::StaticClassInfo()).Creatable())
            .Build();
    return info;
}

} // namespace kalvo
