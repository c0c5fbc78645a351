#include "windowstack.h"

#include "form.h"
#include "pagelayout.h"

#include <algorithm>

namespace rimo::web {

WindowStack::WindowStack()
    : m_desktop(find(".desktop"))
    , m_backdrop(find(".backdrop"))
{
}

void WindowStack::add(Form &form)
{
    m_forms.push_back(&form);
}

void WindowStack::activated(Form &form)
{
    m_active = &form;
    for (Form *other : m_forms)
        other->setActive(other == &form);
    form.setStackingOrder(++m_front);
}

void WindowStack::closed(Form &form)
{
    for (Form *other : m_forms) {
        if (other != &form && other->shown()) {
            other->activate();
            return;
        }
    }
}

void WindowStack::setBehindBox(bool behind)
{
    rimo::web::setBehindBox(m_desktop, m_backdrop, behind);
}

void WindowStack::refocus()
{
    if (m_active && m_active->shown())
        m_active->activate();
}

bool WindowStack::stacked() const
{
    return mediaMatches(stackedQuery());
}

void WindowStack::layOut()
{
    // The style sheet lays the windows out for the page's width: side by
    // side, each where it was placed, or one above the other in its flow.
    const bool stacked = this->stacked();
    if (!stacked)
        for (Form *form : m_forms)
            form->placeOnDesktop(m_stacked);
    m_stacked = stacked;
}

bool WindowStack::holds(const PageValue &element) const
{
    return std::any_of(m_forms.begin(), m_forms.end(), [&element](const Form *form) {
        return form->contains(element);
    });
}

void WindowStack::end()
{
    remove(m_desktop);
    m_desktop = PageValue::null();
    setShown(m_backdrop, false);
    m_backdrop = PageValue::null();
    m_active = nullptr;
    // Their elements, and the handlers that hold some, go with them.
    for (Form *form : m_forms)
        form->detach();
}

} // namespace rimo::web
