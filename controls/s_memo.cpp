/*
 * Builds TsMemo's class information once, as a creatable class derived from TMemo's with the
 * skin-data properties published on top.
 */
#include "controls/s_memo.h"

#include "app/framework/class_info.h"

namespace kalvo {

const TClassInfo& TsMemo::StaticClassInfo() {
    static const TClassInfo info =
        PublishSkinData(TClassBuilder<TsMemo>("TsMemo", &TMemo::StaticClassInfo()).Creatable())
            .Build();
    return info;
}

} // namespace kalvo
