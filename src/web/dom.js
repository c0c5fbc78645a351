// The JavaScript half of dom.h: a table of the page's values that C++ holds
// by number, and the few operations on them. Handles 0 to 3 are undefined,
// null, true and false, never freed; every other one is owned by one C++
// `val`, which frees it when it goes. A freed slot holds nothing, so the
// table keeps nothing alive that C++ no longer holds.
//
// Nothing the page throws crosses into C++, where it would unwind the
// program's frames without their destructors: each operation that runs the
// page's code keeps the error (the first since C++ last asked) and gives C++
// a harmless value instead (undefined, false, 0, an empty text). C++ asks
// for it where an error of its own would end the action (rimo_page_error).

mergeInto(LibraryManager.library, {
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
        // The bytes of `text` as above, in memory of C++'s.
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
        // The listeners C++ added, by the number C++ holds them by.
        listeners: {},
        // The first error the page threw since C++ last asked, wrapped: a
        // page may throw undefined.
        failure: null,
        fail: function (error) {
            if (!RimoValues.failure)
                RimoValues.failure = {error: error};
        },
        // For the page's code of the program's own that runs later, on the
        // page's time (a timer): what it threw goes to C++ at once, to be
        // reported as an event's error is.
        report: function (error) {
            RimoValues.fail(error);
            _rimo_dispatch(0, 0);
        },
    },

    // Takes the error kept: the handle of its message, as a desktop's error
    // box shows an exception's (an Error's message, anything else thrown as
    // a text); undefined where none was kept, null where no text can be had
    // of it.
    rimo_page_error__deps: ['$RimoValues'],
    rimo_page_error: function () {
        var failure = RimoValues.failure;
        if (!failure)
            return 0;
        RimoValues.failure = null;
        var error = failure.error;
        try {
            return RimoValues.handle(String(error !== null && typeof error === 'object' && 'message' in error
                                            ? error.message : error));
        } catch (unreadable) {
            return 1;
        }
    },

    rimo_val_free__deps: ['$RimoValues'],
    rimo_val_free: function (handle) {
        if (handle > 3) {
            RimoValues.values[handle] = undefined;
            RimoValues.free.push(handle);
        }
    },
    rimo_val_copy__deps: ['$RimoValues'],
    rimo_val_copy: function (handle) {
        return RimoValues.handle(RimoValues.values[handle]);
    },
    rimo_val_global__deps: ['$RimoValues'],
    rimo_val_global: function (name, length) {
        try {
            return RimoValues.handle(globalThis[RimoValues.string(name, length)]);
        } catch (error) {
            RimoValues.fail(error);
            return 0;
        }
    },
    rimo_val_object__deps: ['$RimoValues'],
    rimo_val_object: function () {
        return RimoValues.handle({});
    },
    rimo_val_string__deps: ['$RimoValues'],
    rimo_val_string: function (text, length) {
        try {
            return RimoValues.handle(RimoValues.string(text, length));
        } catch (error) {
            RimoValues.fail(error);
            return 0;
        }
    },
    rimo_val_get__deps: ['$RimoValues'],
    rimo_val_get: function (object, name, length) {
        try {
            return RimoValues.handle(RimoValues.values[object][RimoValues.string(name, length)]);
        } catch (error) {
            RimoValues.fail(error);
            return 0;
        }
    },
    rimo_val_at__deps: ['$RimoValues'],
    rimo_val_at: function (object, index) {
        try {
            return RimoValues.handle(RimoValues.values[object][index]);
        } catch (error) {
            RimoValues.fail(error);
            return 0;
        }
    },
    rimo_val_set__deps: ['$RimoValues'],
    rimo_val_set: function (object, name, length, value) {
        try {
            RimoValues.values[object][RimoValues.string(name, length)] = RimoValues.values[value];
        } catch (error) {
            RimoValues.fail(error);
        }
    },
    rimo_val_call__deps: ['$RimoValues'],
    rimo_val_call: function (object, name, length, result, argc, a, b, c, d) {
        var values = RimoValues.values;
        var target = values[object];
        try {
            var answer = target[RimoValues.string(name, length)].apply(target, [values[a], values[b], values[c], values[d]].slice(0, argc));
            return result ? RimoValues.handle(answer) : 0;
        } catch (error) {
            RimoValues.fail(error);
            return 0;
        }
    },
    rimo_val_new__deps: ['$RimoValues'],
    rimo_val_new: function (constructor, argument) {
        var values = RimoValues.values;
        try {
            return RimoValues.handle(new values[constructor](values[argument]));
        } catch (error) {
            RimoValues.fail(error);
            return 0;
        }
    },
    rimo_val_as_number__deps: ['$RimoValues'],
    rimo_val_as_number: function (handle) {
        try {
            return Number(RimoValues.values[handle]);
        } catch (error) {
            RimoValues.fail(error);
            return 0;
        }
    },
    rimo_val_as_bool__deps: ['$RimoValues'],
    rimo_val_as_bool: function (handle) {
        return !!RimoValues.values[handle];
    },
    // The value as UTF-8 in memory C++ frees, its length written to `length`.
    rimo_val_as_string__deps: ['$RimoValues', 'malloc'],
    rimo_val_as_string: function (handle, length) {
        var bytes;
        try {
            bytes = RimoValues.bytes(String(RimoValues.values[handle]));
        } catch (error) {
            RimoValues.fail(error);
            bytes = new Uint8Array(0);
        }
        var pointer = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, pointer);
        HEAPU8[pointer + bytes.length] = 0;
        HEAP32[length >> 2] = bytes.length;
        return pointer;
    },
    rimo_val_strictly_equals__deps: ['$RimoValues'],
    rimo_val_strictly_equals: function (a, b) {
        return RimoValues.values[a] === RimoValues.values[b];
    },
    rimo_val_instance_of__deps: ['$RimoValues'],
    rimo_val_instance_of: function (object, constructor) {
        try {
            return RimoValues.values[object] instanceof RimoValues.values[constructor];
        } catch (error) {
            RimoValues.fail(error);
            return false;
        }
    },
    // Events reach C++ through one exported function, with the listener's
    // number; the event's handle is C++'s to free.
    rimo_listen__deps: ['$RimoValues'],
    rimo_listen: function (target, type, length, id) {
        try {
            var listener = {
                target: RimoValues.values[target],
                type: RimoValues.string(type, length),
                handle: function (event) {
                    _rimo_dispatch(id, RimoValues.handle(event));
                },
            };
            listener.target.addEventListener(listener.type, listener.handle);
            RimoValues.listeners[id] = listener;
        } catch (error) {
            RimoValues.fail(error);
        }
    },
    // Calls rimo_dispatch with `id` once the page has drawn twice more: by
    // then the browser has told assistive technologies of what changed
    // before (Firefox tells them once a frame is drawn). A page that draws
    // nothing (hidden, say) calls it a quarter of a second later all the
    // same.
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
    rimo_unlisten__deps: ['$RimoValues'],
    rimo_unlisten: function (id) {
        var listener = RimoValues.listeners[id];
        if (!listener)
            return;
        delete RimoValues.listeners[id];
        try {
            listener.target.removeEventListener(listener.type, listener.handle);
        } catch (error) {
            RimoValues.fail(error);
        }
    },
});
