#include "actionboundary.h"

#include "integertext.h"
#include "texts.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <utility>

namespace rimo {

namespace {

constexpr const char *UnknownErrorText = "Unknown error";

// The message of the exception being handled.
std::string currentMessage()
{
    try {
        throw;
    } catch (const EConvertError &error) {
        return error.message(); // NUL characters included
    } catch (const std::exception &error) {
        return error.what();
    } catch (...) {
        return UnknownErrorText;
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

ActionBoundary::ActionBoundary(ErrorBox showError)
    : m_showError(std::move(showError))
{
}

bool ActionBoundary::run(const std::function<void()> &action) noexcept
{
    if (m_ending)
        return false;
    try {
        injectTestFault();
        action();
        return true;
    } catch (...) {
        return reportCurrentError();
    }
}

bool ActionBoundary::reportCurrentError() noexcept
{
    try {
        if (!m_ending && m_showError(errorReport(currentMessage())))
            return true;
        m_ending = true;
        return false;
    } catch (...) {
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace rimo
