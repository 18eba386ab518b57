// The demo program: the framework's demo window and, beside it, the skin gallery. Built with
// the test automation (the CMake option KALVO_AUTOMATION), a script named by the environment
// variable KALVO_AUTOMATION drives it.
#include "app/demo/demo_form.h"
#include "app/demo/gallery_form.h"
#include "app/framework/application.h"
#include "controls/skinned_classes.h"
#ifdef KALVO_WITH_AUTOMATION
#include "app/framework/automation/automation_runner.h"
#include "controls/skin_dump_keys.h"
#endif

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    kalvo::TApplication application;
    application.Initialize();
    application.SetTitle(L"Kalvo.Net - Framework demo");
    // The standard classes and the skinned ones.
    kalvo::RegisterSkinnedClasses();
#ifdef KALVO_WITH_AUTOMATION
    kalvo::AddSkinDumpKeys();
#endif
    try {
        // The demo window first: it is the main form, shown and active when the loop starts;
        // the gallery comes up beside it after that, leaving it active.
        application.CreateForm<kalvo::TDemoForm>();
        application.CreateForm<kalvo::TGalleryForm>()->ShowBesideMainFormLater();
    } catch (...) {
        application.HandleException(std::current_exception());
        return 1;
    }
#ifdef KALVO_WITH_AUTOMATION
    return kalvo::RunWithAutomationFromEnvironment(application);
#else
    application.Run();
    return 0;
#endif
}
