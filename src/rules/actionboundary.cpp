#include "actionboundary.h"

#include "integertext.h"
#include "errorreport.h"
#include "texts.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <utility>

namespace rimo {

namespace {

constexpr const char *UnknownErrorText = "Unknown error";

// The report of the exception being handled.
std::string currentReport(Isolation isolation)
{
    try {
        throw;
    } catch (const EConvertError &error) {
        // NUL characters included; what the player typed isolated.
        const std::string &message = error.message();
        return errorReport(message, {std::size_t(error.text().data() - message.data()), error.text().size()},
                           isolation);
    } catch (const std::exception &error) {
        return errorReport(error.what());
    } catch (...) {
        return errorReport(UnknownErrorText);
    }
}

#ifdef RIMO_TEST_HOOKS
// Test builds only: RIMO_TEST_FAULT=<message> makes every action fail with an
// error other than a conversion error before it starts.
void injectTestFault()
{
    if (const char *fault = std::getenv("RIMO_TEST_FAULT"))
        throw std::length_error(fault);
}
#else
void injectTestFault()
{
}
#endif

} // namespace

ActionBoundary::ActionBoundary(ErrorBox showError, Isolation isolation)
    : m_showError(std::move(showError))
    , m_isolation(isolation)
{
}

bool ActionBoundary::run(const std::function<void()> &action) noexcept
{
    if (m_ending)
        return false;
    if (busy())
        return true;
    // Set for the report too: its box is a loop of its own.
    struct Running
    {
        bool &flag;
        explicit Running(bool &running)
            : flag(running)
        {
            flag = true;
        }
        ~Running() { flag = false; }
    } running(m_running);
    try {
        injectTestFault();
        action();
        return !m_ending;
    } catch (...) {
        return reportCurrentError();
    }
}

bool ActionBoundary::reportCurrentError() noexcept
{
    try {
        if (!m_ending && m_showError(currentReport(m_isolation)))
            return true;
        m_ending = true;
        return false;
    } catch (...) {
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace rimo
