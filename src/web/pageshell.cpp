#include "pageshell.h"

#include "applicationtitle.h"
#include "dom.h"

#include <cstdlib>

namespace rimo::web {

namespace {

#ifdef RIMO_TEST_HOOKS
// Test builds only: a page has no environment of its own, so the address's
// "rimo-test-fault" parameter stands for RIMO_TEST_FAULT.
void takeTestFault()
{
    if (const auto fault = addressParameter("rimo-test-fault"))
        setenv("RIMO_TEST_FAULT", fault->c_str(), 1);
}
#else
void takeTestFault()
{
}
#endif

} // namespace

std::string titlePage()
{
    takeTestFault();
    std::string title = applicationTitle(scriptAddress(), PathStyle::Url);
    setTitle(title);
    return title;
}

void offerForOfflinePlay() noexcept
{
    offerAsApp();
}

} // namespace rimo::web
