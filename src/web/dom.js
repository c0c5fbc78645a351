// The JavaScript half of dom.h: the tasks C++ asks of the page, each beside
// its C prototype, and a table of the page's values (an element, an event)
// that C++ holds by number. Handles 0 to 3 are undefined, null, true and
// false, never freed; every other one is owned by one C++ `PageValue`, which
// frees it when it goes. A freed slot holds nothing, so the table keeps
// nothing alive that C++ no longer holds.
//
// Nothing the page throws crosses into C++, where it would unwind the
// program's frames without their destructors. Each task that runs the page's
// code catches what it throws, keeps it (the first since C++ last took one)
// and returns 1, the error C++ raises as an exception of its own; 0 where it
// was done. What a task gives back it writes to C++'s memory, through the
// pointers it is given: a failed task leaves them as C++ set them.

mergeInto(LibraryManager.library, {
    $RimoValues__deps: ['malloc'],
    $RimoValues: {
        values: [undefined, null, true, false],
        free: [],
        handle: function (value) {
            if (value === undefined)
                return 0;
            if (value === null)
                return 1;
            if (value === true)
                return 2;
            if (value === false)
                return 3;
            var table = RimoValues.values;
            var handle = RimoValues.free.length ? RimoValues.free.pop() : table.length;
            table[handle] = value;
            return handle;
        },
        // Text crosses as UTF-8, every character of it: a NUL is a
        // character like any other, and a lone surrogate (which a page's
        // text may hold and UTF-8 may not) crosses as the three bytes its
        // code point would take (as WTF-8 writes it) and comes back as
        // itself.
        codec: null,
        utf8: function () {
            return RimoValues.codec || (RimoValues.codec = {decoder: new TextDecoder(), encoder: new TextEncoder()});
        },
        // Where the next surrogate's bytes start, from `from`: ED A0 to
        // ED BF; -1 where none does.
        surrogateAt: function (bytes, from) {
            for (var at = bytes.indexOf(0xED, from); at >= 0; at = bytes.indexOf(0xED, at + 1))
                if (at + 2 < bytes.length && bytes[at + 1] >= 0xA0 && bytes[at + 1] <= 0xBF)
                    return at;
            return -1;
        },
        string: function (pointer, length) {
            var bytes = HEAPU8.subarray(pointer, pointer + length);
            var text = '';
            var from = 0;
            for (var at = RimoValues.surrogateAt(bytes, 0); at >= 0; at = RimoValues.surrogateAt(bytes, from)) {
                text += RimoValues.utf8().decoder.decode(bytes.subarray(from, at));
                text += String.fromCharCode(0xD000 | ((bytes[at + 1] & 0x3F) << 6) | (bytes[at + 2] & 0x3F));
                from = at + 3;
            }
            return text + RimoValues.utf8().decoder.decode(bytes.subarray(from));
        },
        // The bytes of `text` as above.
        bytes: function (text) {
            var encoded;
            if (!/[\uD800-\uDFFF]/.test(text) || text.isWellFormed && text.isWellFormed()) {
                encoded = RimoValues.utf8().encoder.encode(text);
            } else {
                var parts = [];
                var from = 0;
                for (var i = 0; i < text.length; ++i) {
                    var unit = text.charCodeAt(i);
                    if (unit < 0xD800 || unit > 0xDFFF)
                        continue;
                    var next = text.charCodeAt(i + 1);
                    if (unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                        ++i;
                        continue;
                    }
                    parts.push(RimoValues.utf8().encoder.encode(text.slice(from, i)));
                    parts.push(new Uint8Array([0xED, 0x80 | ((unit >> 6) & 0x3F), 0x80 | (unit & 0x3F)]));
                    from = i + 1;
                }
                parts.push(RimoValues.utf8().encoder.encode(text.slice(from)));
                var size = parts.reduce(function (sum, part) { return sum + part.length; }, 0);
                encoded = new Uint8Array(size);
                parts.reduce(function (at, part) { encoded.set(part, at); return at + part.length; }, 0);
            }
            return encoded;
        },
        // Gives C++ `text` (as above) in memory C++ frees: its address at
        // `pointer`, its length at `length`.
        give: function (text, pointer, length) {
            var bytes = RimoValues.bytes(String(text));
            var copy = _malloc(bytes.length + 1);
            HEAPU8.set(bytes, copy);
            HEAPU8[copy + bytes.length] = 0;
            HEAP32[pointer >> 2] = copy;
            HEAP32[length >> 2] = bytes.length;
        },
        // The listeners C++ added, by the number C++ holds them by.
        listeners: {},
        // The first error the page threw since C++ last took one, wrapped: a
        // page may throw undefined.
        failure: null,
        fail: function (error) {
            if (!RimoValues.failure)
                RimoValues.failure = {error: error};
        },
        // Runs a task's work: 0 where it was done; 1 where the page threw,
        // what it threw kept.
        attempt: function (work) {
            try {
                work();
                return 0;
            } catch (error) {
                RimoValues.fail(error);
                return 1;
            }
        },
        // For the page's code of the program's own that runs later, on the
        // page's time (a timer): what it threw goes to C++ at once, by the
        // listener numbered 0, to be reported as an event's error is.
        report: function (error) {
            RimoValues.fail(error);
            _rimo_dispatch(0, 0);
        },
        // The same for work that runs later.
        later: function (work) {
            return function () {
                try {
                    work.apply(null, arguments);
                } catch (error) {
                    RimoValues.report(error);
                }
            };
        },
        // Gives the focus to `element` without scrolling the page: where the
        // windows lie is the application's.
        focus: function (element) {
            element.focus({preventScroll: true});
        },
    },

    // --- The values held, and the errors kept.

    // void rimo_free(int value);
    rimo_free__deps: ['$RimoValues'],
    rimo_free: function (handle) {
        if (handle > 3) {
            RimoValues.values[handle] = undefined;
            RimoValues.free.push(handle);
        }
    },
    // int rimo_copy(int value);
    rimo_copy__deps: ['$RimoValues'],
    rimo_copy: function (handle) {
        return RimoValues.handle(RimoValues.values[handle]);
    },
    // bool rimo_same(int a, int b);
    rimo_same__deps: ['$RimoValues'],
    rimo_same: function (a, b) {
        return RimoValues.values[a] === RimoValues.values[b];
    },
    // Takes the error kept, with its message as a desktop's error box shows
    // an exception's (an Error's message, anything else thrown as a text):
    // -1 where none was kept; 0 with its message; 1 where no text can be had
    // of it.
    // int rimo_take_error(char **message, int *length);
    rimo_take_error__deps: ['$RimoValues'],
    rimo_take_error: function (message, length) {
        var failure = RimoValues.failure;
        if (!failure)
            return -1;
        RimoValues.failure = null;
        var error = failure.error;
        try {
            RimoValues.give(error !== null && typeof error === 'object' && 'message' in error ? error.message : error,
                            message, length);
            return 0;
        } catch (unreadable) {
            return 1;
        }
    },

    // --- The page: its title, its elements, its size, its offer as an app.

    // The page's window, to listen to.
    // int rimo_page(void);
    rimo_page__deps: ['$RimoValues'],
    rimo_page: function () {
        return RimoValues.handle(window);
    },
    // The address of this program's script: the last script of the page
    // with one.
    // int rimo_script_address(char **address, int *length);
    rimo_script_address__deps: ['$RimoValues'],
    rimo_script_address: function (address, length) {
        return RimoValues.attempt(function () {
            var found = '';
            for (var i = 0; i < document.scripts.length; ++i) {
                var source = document.scripts[i].src;
                if (source)
                    found = source;
            }
            RimoValues.give(found, address, length);
        });
    },
    // int rimo_set_title(const char *title, size_t length);
    rimo_set_title__deps: ['$RimoValues'],
    rimo_set_title: function (title, length) {
        return RimoValues.attempt(function () {
            document.title = RimoValues.string(title, length);
        });
    },
    // The parameter `name` of the page's address, where it has one.
    // int rimo_address_parameter(const char *name, size_t length, char **value, int *valueLength);
    rimo_address_parameter__deps: ['$RimoValues'],
    rimo_address_parameter: function (name, length, value, valueLength) {
        return RimoValues.attempt(function () {
            var found = new URLSearchParams(location.search).get(RimoValues.string(name, length));
            if (found !== null)
                RimoValues.give(found, value, valueLength);
        });
    },
    // Served, the site is an app a browser can install, and it keeps itself
    // for playing offline; opened from a file it needs neither. Its manifest
    // is named here, not in the page, which a page opened from a file could
    // not fetch (its console would say so); and only once the service worker
    // serves the page, so that the large icon the browser fetches for it is
    // kept too. Where the browser has no service worker, or refuses it (a
    // private window, say), the game plays all the same, online. All of it
    // once the page has loaded: the worker fetches the site again to keep
    // it, which nothing of a first visit should wait behind.
    // int rimo_offer_as_app(void);
    rimo_offer_as_app__deps: ['$RimoValues'],
    rimo_offer_as_app: function () {
        return RimoValues.attempt(function () {
            if (!location.protocol.startsWith('http'))
                return;
            var keep = navigator.serviceWorker !== undefined;
            var nameManifest = function () {
                var manifest = document.createElement('link');
                manifest.rel = 'manifest';
                manifest.href = 'manifest.webmanifest';
                document.head.appendChild(manifest);
            };
            var nameManifestLater = RimoValues.later(nameManifest);
            var offer = function () {
                if (!keep || navigator.serviceWorker.controller)
                    nameManifest();
                else
                    navigator.serviceWorker.addEventListener('controllerchange', nameManifestLater, {once: true});
                if (keep) {
                    navigator.serviceWorker.register('sw.js').catch(RimoValues.later(function (error) {
                        console.info('Not kept for offline play:', error);
                        navigator.serviceWorker.removeEventListener('controllerchange', nameManifestLater);
                        nameManifest();
                    }));
                }
            };
            if (document.readyState === 'complete')
                offer();
            else
                window.addEventListener('load', RimoValues.later(offer), {once: true});
        });
    },
    // Whether the media query holds for the page as it is.
    // int rimo_media_matches(const char *query, size_t length, bool *matches);
    rimo_media_matches__deps: ['$RimoValues'],
    rimo_media_matches: function (query, length, matches) {
        return RimoValues.attempt(function () {
            HEAP8[matches] = matchMedia(RimoValues.string(query, length)).matches ? 1 : 0;
        });
    },
    // The page's visible area, in CSS pixels: its width and height.
    // int rimo_page_size(int *size);
    rimo_page_size__deps: ['$RimoValues'],
    rimo_page_size: function (size) {
        return RimoValues.attempt(function () {
            var width = document.documentElement.clientWidth;
            var height = innerHeight;
            HEAP32[size >> 2] = width;
            HEAP32[(size >> 2) + 1] = height;
        });
    },
    // The element of that id.
    // int rimo_element(const char *id, size_t length, int *element);
    rimo_element__deps: ['$RimoValues'],
    rimo_element: function (id, length, element) {
        return RimoValues.attempt(function () {
            HEAP32[element >> 2] = RimoValues.handle(document.getElementById(RimoValues.string(id, length)));
        });
    },
    // The first element the selector finds in `within`, or in the page where
    // that is undefined (0).
    // int rimo_find(int within, const char *selector, size_t length, int *element);
    rimo_find__deps: ['$RimoValues'],
    rimo_find: function (within, selector, length, element) {
        return RimoValues.attempt(function () {
            var scope = within ? RimoValues.values[within] : document;
            HEAP32[element >> 2] = RimoValues.handle(scope.querySelector(RimoValues.string(selector, length)));
        });
    },
    // The element that has the focus (the page's body where none has it).
    // int rimo_focused(int *element);
    rimo_focused__deps: ['$RimoValues'],
    rimo_focused: function (element) {
        return RimoValues.attempt(function () {
            HEAP32[element >> 2] = RimoValues.handle(document.activeElement);
        });
    },
    // A copy of the first element of the page's <template> of that id, not
    // on the page yet.
    // int rimo_copy_template(const char *id, size_t length, int *element);
    rimo_copy_template__deps: ['$RimoValues'],
    rimo_copy_template: function (id, length, element) {
        return RimoValues.attempt(function () {
            var template = document.getElementById(RimoValues.string(id, length));
            HEAP32[element >> 2] = RimoValues.handle(template.content.firstElementChild.cloneNode(true));
        });
    },
    // Puts the element at the end of the page.
    // int rimo_append(int element);
    rimo_append__deps: ['$RimoValues'],
    rimo_append: function (element) {
        return RimoValues.attempt(function () {
            document.body.appendChild(RimoValues.values[element]);
        });
    },
    // Takes the element off the page.
    // int rimo_remove(int element);
    rimo_remove__deps: ['$RimoValues'],
    rimo_remove: function (element) {
        return RimoValues.attempt(function () {
            RimoValues.values[element].remove();
        });
    },

    // --- Windows: shown or hidden, active, stacked, placed.

    // Whether the window is shown, as the page's markup has it.
    // int rimo_window_shown(int frame, bool *shown);
    rimo_window_shown__deps: ['$RimoValues'],
    rimo_window_shown: function (frame, shown) {
        return RimoValues.attempt(function () {
            HEAP8[shown] = RimoValues.values[frame].hasAttribute('data-shown') ? 1 : 0;
        });
    },
    // int rimo_show_window(int frame, bool shown);
    rimo_show_window__deps: ['$RimoValues'],
    rimo_show_window: function (frame, shown) {
        return RimoValues.attempt(function () {
            RimoValues.values[frame].toggleAttribute('data-shown', !!shown);
        });
    },
    // The active window looks active.
    // int rimo_set_window_active(int frame, bool active);
    rimo_set_window_active__deps: ['$RimoValues'],
    rimo_set_window_active: function (frame, active) {
        return RimoValues.attempt(function () {
            RimoValues.values[frame].toggleAttribute('data-active', !!active);
        });
    },
    // Its place in the stack of windows: the higher, the nearer the front.
    // int rimo_stack_window(int frame, int order);
    rimo_stack_window__deps: ['$RimoValues'],
    rimo_stack_window: function (frame, order) {
        return RimoValues.attempt(function () {
            RimoValues.values[frame].style.setProperty('z-index', String(order));
        });
    },
    // Its top-left corner on the page, in whole CSS pixels.
    // int rimo_place_window(int frame, int left, int top);
    rimo_place_window__deps: ['$RimoValues'],
    rimo_place_window: function (frame, left, top) {
        return RimoValues.attempt(function () {
            var style = RimoValues.values[frame].style;
            style.setProperty('left', left + 'px');
            style.setProperty('top', top + 'px');
        });
    },
    // Its width and height as laid out, and the height from its top down to
    // its title bar's bottom.
    // int rimo_window_size(int frame, int bar, double *size);
    rimo_window_size__deps: ['$RimoValues'],
    rimo_window_size: function (frame, bar, size) {
        return RimoValues.attempt(function () {
            var element = RimoValues.values[frame];
            HEAPF64[size >> 3] = element.offsetWidth;
            HEAPF64[(size >> 3) + 1] = element.offsetHeight;
            HEAPF64[(size >> 3) + 2] = RimoValues.values[bar].getBoundingClientRect().bottom
                - element.getBoundingClientRect().top;
        });
    },
    // Scrolls the page, if it must, the least that puts the window in view.
    // int rimo_scroll_to_window(int frame);
    rimo_scroll_to_window__deps: ['$RimoValues'],
    rimo_scroll_to_window: function (frame) {
        return RimoValues.attempt(function () {
            RimoValues.values[frame].scrollIntoView({block: 'nearest'});
        });
    },
    // Whether the element, or one in it, has the focus.
    // int rimo_holds_focus(int element, bool *holds);
    rimo_holds_focus__deps: ['$RimoValues'],
    rimo_holds_focus: function (element, holds) {
        return RimoValues.attempt(function () {
            HEAP8[holds] = RimoValues.values[element].contains(document.activeElement) ? 1 : 0;
        });
    },
    // Takes the focus from the element or the one in it that has it.
    // int rimo_drop_focus(int element);
    rimo_drop_focus__deps: ['$RimoValues'],
    rimo_drop_focus: function (element) {
        return RimoValues.attempt(function () {
            if (RimoValues.values[element].contains(document.activeElement))
                document.activeElement.blur();
        });
    },
    // Whether `element` is `outer` or lies in it.
    // int rimo_contains(int outer, int element, bool *contains);
    rimo_contains__deps: ['$RimoValues'],
    rimo_contains: function (outer, element, contains) {
        return RimoValues.attempt(function () {
            HEAP8[contains] = RimoValues.values[outer].contains(RimoValues.values[element]) ? 1 : 0;
        });
    },
    // The windows behind an open box take no click, key or focus, and the
    // backdrop lies over them; or, the box answered, neither.
    // int rimo_behind_box(int desktop, int backdrop, bool behind);
    rimo_behind_box__deps: ['$RimoValues'],
    rimo_behind_box: function (desktop, backdrop, behind) {
        return RimoValues.attempt(function () {
            RimoValues.values[desktop].inert = !!behind;
            RimoValues.values[backdrop].hidden = !behind;
        });
    },

    // --- Controls: their text, state, focus and selection.

    // A label's text, or any element's.
    // int rimo_set_text(int element, const char *text, size_t length);
    rimo_set_text__deps: ['$RimoValues'],
    rimo_set_text: function (element, text, length) {
        return RimoValues.attempt(function () {
            RimoValues.values[element].textContent = RimoValues.string(text, length);
        });
    },
    // int rimo_text(int element, char **text, int *length);
    rimo_text__deps: ['$RimoValues'],
    rimo_text: function (element, text, length) {
        return RimoValues.attempt(function () {
            RimoValues.give(RimoValues.values[element].textContent, text, length);
        });
    },
    // A field's text.
    // int rimo_set_value(int field, const char *text, size_t length);
    rimo_set_value__deps: ['$RimoValues'],
    rimo_set_value: function (field, text, length) {
        return RimoValues.attempt(function () {
            RimoValues.values[field].value = RimoValues.string(text, length);
        });
    },
    // int rimo_value(int field, char **text, int *length);
    rimo_value__deps: ['$RimoValues'],
    rimo_value: function (field, text, length) {
        return RimoValues.attempt(function () {
            RimoValues.give(RimoValues.values[field].value, text, length);
        });
    },
    // int rimo_set_enabled(int control, bool enabled);
    rimo_set_enabled__deps: ['$RimoValues'],
    rimo_set_enabled: function (control, enabled) {
        return RimoValues.attempt(function () {
            RimoValues.values[control].disabled = !enabled;
        });
    },
    // Shows the element, or hides it.
    // int rimo_set_shown(int element, bool shown);
    rimo_set_shown__deps: ['$RimoValues'],
    rimo_set_shown: function (element, shown) {
        return RimoValues.attempt(function () {
            RimoValues.values[element].hidden = !shown;
        });
    },
    // Whether the control takes the focus and a click: enabled and shown.
    // int rimo_usable(int control, bool *usable);
    rimo_usable__deps: ['$RimoValues'],
    rimo_usable: function (control, usable) {
        return RimoValues.attempt(function () {
            var element = RimoValues.values[control];
            HEAP8[usable] = !element.disabled && !element.hidden ? 1 : 0;
        });
    },
    // Whether the element is a button (which takes Enter itself).
    // int rimo_is_button(int element, bool *button);
    rimo_is_button__deps: ['$RimoValues'],
    rimo_is_button: function (element, button) {
        return RimoValues.attempt(function () {
            HEAP8[button] = RimoValues.values[element].tagName === 'BUTTON' ? 1 : 0;
        });
    },
    // Focuses the element without scrolling the page; in view, it then
    // scrolls the page, if it must, the least that puts it in view: where the
    // windows lie one above the other, or the page is zoomed, a control may
    // lie outside it. Each is a step of its own: a focus the page refuses
    // still scrolls.
    // int rimo_focus(int element, bool inView);
    rimo_focus__deps: ['$RimoValues'],
    rimo_focus: function (element, inView) {
        var target = RimoValues.values[element];
        var failed = RimoValues.attempt(function () {
            RimoValues.focus(target);
        });
        if (inView) {
            failed |= RimoValues.attempt(function () {
                target.scrollIntoView({block: 'nearest', inline: 'nearest'});
            });
        }
        return failed;
    },
    // Selects the whole of a field's text.
    // int rimo_select_all(int field);
    rimo_select_all__deps: ['$RimoValues'],
    rimo_select_all: function (field) {
        return RimoValues.attempt(function () {
            RimoValues.values[field].select();
        });
    },
    // Whether some of a field's text is selected.
    // int rimo_has_selection(int field, bool *selection);
    rimo_has_selection__deps: ['$RimoValues'],
    rimo_has_selection: function (field, selection) {
        return RimoValues.attempt(function () {
            var element = RimoValues.values[field];
            HEAP8[selection] = element.selectionStart !== element.selectionEnd ? 1 : 0;
        });
    },

    // --- Boxes.

    // Fills a copy of the page's box, titled, with its text, keyed `key`:
    // an error box keeps its icon and Cancel and says its text in English; a
    // message box has neither. Gives its close box, its OK and its Cancel
    // (undefined in a message box).
    // int rimo_fill_box(int box, bool error, const char *title, size_t titleLength, const char *key, size_t keyLength, const char *text, size_t textLength, int *buttons);
    rimo_fill_box__deps: ['$RimoValues'],
    rimo_fill_box: function (box, error, title, titleLength, key, keyLength, text, textLength, buttons) {
        return RimoValues.attempt(function () {
            var dialog = RimoValues.values[box];
            var caption = RimoValues.string(title, titleLength);
            var id = RimoValues.string(key, keyLength) + '-text';
            if (error) {
                dialog.setAttribute('class', 'box error');
            } else {
                dialog.querySelector('.icon').remove();
                dialog.querySelector('.cancel').remove();
            }
            dialog.setAttribute('aria-label', caption);
            dialog.setAttribute('aria-describedby', id);
            dialog.querySelector('.caption').textContent = caption;
            var message = dialog.querySelector('.text');
            message.setAttribute('id', id);
            // The style sheet wraps long runs, so the text needs no break
            // points of its own.
            if (error)
                message.setAttribute('lang', 'en');
            message.textContent = RimoValues.string(text, textLength);
            HEAP32[buttons >> 2] = RimoValues.handle(dialog.querySelector('.close'));
            HEAP32[(buttons >> 2) + 1] = RimoValues.handle(dialog.querySelector('.ok'));
            HEAP32[(buttons >> 2) + 2] = RimoValues.handle(dialog.querySelector('.cancel') || undefined);
        });
    },
    // Opens the box on the page, not as the browser's modal dialog, which
    // would hide the status line.
    // int rimo_open_box(int box);
    rimo_open_box__deps: ['$RimoValues'],
    rimo_open_box: function (box) {
        return RimoValues.attempt(function () {
            RimoValues.values[box].show();
        });
    },

    // --- The status line, which a screen reader hears the game's changes from.

    // Says `text` on the status line a moment later, unless something else
    // is said first. A move changes the count, the turn and the field at
    // once, and Firefox tells a screen reader of each; Orca 48 drops a burst
    // of such events, the status line's among them, unless it comes apart
    // from them.
    // int rimo_say(const char *text, size_t length);
    rimo_say__deps: ['$RimoValues'],
    rimo_say: function (text, length) {
        return RimoValues.attempt(function () {
            var line = document.querySelector('.announcement');
            var said = {text: RimoValues.string(text, length)};
            line.rimoPending = said;
            setTimeout(RimoValues.later(function () {
                if (line.rimoPending === said)
                    line.textContent = said.text;
            }), 150);
        });
    },
    // Nothing more is said, nor stays to hear.
    // int rimo_fall_silent(void);
    rimo_fall_silent__deps: ['$RimoValues'],
    rimo_fall_silent: function () {
        return RimoValues.attempt(function () {
            var line = document.querySelector('.announcement');
            line.rimoPending = null;
            line.textContent = '';
        });
    },

    // --- Events.

    // Sends `type` events on `target` (an element, the page) to C++'s
    // rimo_dispatch with `id`, until rimo_unlisten(id); the event's handle
    // is C++'s to free.
    // int rimo_listen(int target, const char *type, size_t length, int id);
    rimo_listen__deps: ['$RimoValues'],
    rimo_listen: function (target, type, length, id) {
        return RimoValues.attempt(function () {
            var listener = {
                target: RimoValues.values[target],
                type: RimoValues.string(type, length),
                handle: function (event) {
                    _rimo_dispatch(id, RimoValues.handle(event));
                },
            };
            listener.target.addEventListener(listener.type, listener.handle);
            RimoValues.listeners[id] = listener;
        });
    },
    // int rimo_unlisten(int id);
    rimo_unlisten__deps: ['$RimoValues'],
    rimo_unlisten: function (id) {
        var listener = RimoValues.listeners[id];
        if (!listener)
            return 0;
        delete RimoValues.listeners[id];
        return RimoValues.attempt(function () {
            listener.target.removeEventListener(listener.type, listener.handle);
        });
    },
    // Calls rimo_dispatch with `id`, and no event, once the page has drawn
    // twice more: by then the browser has told assistive technologies of
    // what changed before (Firefox tells them once a frame is drawn). A page
    // that draws nothing (hidden, say) calls it a quarter of a second later
    // all the same.
    // void rimo_after_paint(int id);
    rimo_after_paint: function (id) {
        var done = false;
        var go = function () {
            if (!done) {
                done = true;
                _rimo_dispatch(id, 0);
            }
        };
        requestAnimationFrame(function () {
            requestAnimationFrame(function () {
                setTimeout(go);
            });
        });
        setTimeout(go, 250);
    },
    // The key of a keyboard event, as `event.key` names it ("Tab", "Enter",
    // "F6", "ArrowUp"...). Where an engine cannot name it ("Unidentified":
    // WebKitGTK's Shift+Tab, GTK's left tab), the key at its place on the
    // keyboard (`event.code`) names it instead. With it, the modifiers held:
    // 1 Shift, 2 Alt, 4 Ctrl, 8 Meta.
    // int rimo_key(int event, char **key, int *length, int *modifiers);
    rimo_key__deps: ['$RimoValues'],
    rimo_key: function (event, key, length, modifiers) {
        return RimoValues.attempt(function () {
            var pressed = RimoValues.values[event];
            var name = String(pressed.key);
            if (name === 'Unidentified') {
                var code = String(pressed.code);
                if (code === 'NumpadEnter')
                    name = 'Enter';
                else if (code === 'Space')
                    name = ' ';
                else if (['Tab', 'Enter', 'Escape', 'F4', 'F6', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
                          'ArrowRight'].indexOf(code) >= 0)
                    name = code;
            }
            HEAP32[modifiers >> 2] = (pressed.shiftKey ? 1 : 0) | (pressed.altKey ? 2 : 0)
                | (pressed.ctrlKey ? 4 : 0) | (pressed.metaKey ? 8 : 0);
            RimoValues.give(name, key, length);
        });
    },
    // The element the event happened to, and the one the focus came from or
    // goes to (null where none, or for an event of another kind).
    // int rimo_event_targets(int event, int *targets);
    rimo_event_targets__deps: ['$RimoValues'],
    rimo_event_targets: function (event, targets) {
        return RimoValues.attempt(function () {
            var happened = RimoValues.values[event];
            HEAP32[targets >> 2] = RimoValues.handle(happened.target);
            HEAP32[(targets >> 2) + 1] = RimoValues.handle(happened.relatedTarget || null);
        });
    },
    // A pointer event's button, and where on the page it happened.
    // int rimo_pointer(int event, double *pointer);
    rimo_pointer__deps: ['$RimoValues'],
    rimo_pointer: function (event, pointer) {
        return RimoValues.attempt(function () {
            var happened = RimoValues.values[event];
            HEAPF64[pointer >> 3] = happened.button;
            HEAPF64[(pointer >> 3) + 1] = happened.clientX;
            HEAPF64[(pointer >> 3) + 2] = happened.clientY;
        });
    },
    // The element listened to takes every later event of the event's
    // pointer, until it goes up.
    // int rimo_capture_pointer(int event);
    rimo_capture_pointer__deps: ['$RimoValues'],
    rimo_capture_pointer: function (event) {
        return RimoValues.attempt(function () {
            var happened = RimoValues.values[event];
            happened.currentTarget.setPointerCapture(happened.pointerId);
        });
    },
    // The browser does not do what the event does of itself.
    // int rimo_prevent_default(int event);
    rimo_prevent_default__deps: ['$RimoValues'],
    rimo_prevent_default: function (event) {
        return RimoValues.attempt(function () {
            RimoValues.values[event].preventDefault();
        });
    },
});
