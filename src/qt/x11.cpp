/*
 * Talks to the X server directly through xcb, on the connection Qt already holds, to write two
 * properties of a window: its icon images and its task-bar state. Each setter first gets that
 * connection and returns without effect when Qt runs on another platform, then looks up its atoms,
 * and then asks for winId(), which creates the native window if there is none yet. Requests queue
 * up in xcb until a flush sends them.
 */
#include "x11.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace rimo {

namespace {

// The X11 connection, when the windows are on X11.
xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // With false the server creates the atom if no client has named it yet, so XCB_ATOM_NONE means
    // the request itself failed.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb allocates replies with malloc and the caller owns them; free accepts the null of a
    // failed request.
    std::free(reply);
    return atom;
}

} // namespace

bool onX11()
{
    return x11Connection() != nullptr;
}

void setX11Icon(QWidget *window, std::span<const int> sizes, QImage (*image)(int size))
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_atom_t icon = internAtom(connection, "_NET_WM_ICON");
    if (icon == XCB_ATOM_NONE)
        return;
    const auto id = xcb_window_t(window->winId());
    // Every image below is appended, so without this a second call would add to the old icon.
    xcb_delete_property(connection, id, icon);
    for (int size : sizes) {
        QImage picture = image(size);
        if (picture.isNull())
            continue;
        if (picture.format() != QImage::Format_ARGB32) // the property's ARGB, one 32-bit number a pixel
            picture = std::move(picture).convertToFormat(QImage::Format_ARGB32);
        // Each image is its width, its height, then its pixels: a 16 by 16 image adds 2 + 256 =
        // 258 numbers.
        const std::uint32_t header[] = {std::uint32_t(picture.width()), std::uint32_t(picture.height())};
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, icon, XCB_ATOM_CARDINAL, 32, 2, header);
        // Rows of a 32-bit format have no padding, so the pixels can go out as one block.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, icon, XCB_ATOM_CARDINAL, 32,
                            std::uint32_t(picture.width() * picture.height()), picture.constBits());
        xcb_flush(connection);
    }
}

void keepOffTaskBar(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskBar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskBar == XCB_ATOM_NONE)
        return;
    // Qt keeps the states it finds on the window when it maps it.
    const auto id = xcb_window_t(window->winId());
    // A property not yet set comes back with format 0: `present` stays false and the append below
    // creates it.
    xcb_get_property_reply_t *current = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    bool present = false;
    if (current && current->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(current));
        // The length is in bytes: 8 bytes are two atoms.
        const auto *end = atoms + xcb_get_property_value_length(current) / 4;
        present = std::find(atoms, end, skipTaskBar) != end;
    }
    std::free(current);
    if (!present)
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skipTaskBar);
    xcb_flush(connection);
}

} // namespace rimo
