// The JavaScript half of dom.h: a table of the page's values that C++ holds
// by number, and the few operations on them. Handles 0 to 3 are undefined,
// null, true and false, never freed; every other one is owned by one C++
// `val`, which frees it when it goes. A freed slot holds nothing, so the
// table keeps nothing alive that C++ no longer holds.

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
        return RimoValues.handle(globalThis[RimoValues.string(name, length)]);
    },
    rimo_val_object__deps: ['$RimoValues'],
    rimo_val_object: function () {
        return RimoValues.handle({});
    },
    rimo_val_string__deps: ['$RimoValues'],
    rimo_val_string: function (text, length) {
        return RimoValues.handle(RimoValues.string(text, length));
    },
    rimo_val_get__deps: ['$RimoValues'],
    rimo_val_get: function (object, name, length) {
        return RimoValues.handle(RimoValues.values[object][RimoValues.string(name, length)]);
    },
    rimo_val_at__deps: ['$RimoValues'],
    rimo_val_at: function (object, index) {
        return RimoValues.handle(RimoValues.values[object][index]);
    },
    rimo_val_set__deps: ['$RimoValues'],
    rimo_val_set: function (object, name, length, value) {
        RimoValues.values[object][RimoValues.string(name, length)] = RimoValues.values[value];
    },
    rimo_val_call__deps: ['$RimoValues'],
    rimo_val_call: function (object, name, length, result, argc, a, b, c, d) {
        var values = RimoValues.values;
        var target = values[object];
        var answer = target[RimoValues.string(name, length)].apply(target, [values[a], values[b], values[c], values[d]].slice(0, argc));
        return result ? RimoValues.handle(answer) : 0;
    },
    rimo_val_new__deps: ['$RimoValues'],
    rimo_val_new: function (constructor, argument) {
        var values = RimoValues.values;
        return RimoValues.handle(new values[constructor](values[argument]));
    },
    rimo_val_as_number__deps: ['$RimoValues'],
    rimo_val_as_number: function (handle) {
        return Number(RimoValues.values[handle]);
    },
    rimo_val_as_bool__deps: ['$RimoValues'],
    rimo_val_as_bool: function (handle) {
        return !!RimoValues.values[handle];
    },
    // The value as UTF-8 in memory C++ frees, its length written to `length`.
    rimo_val_as_string__deps: ['$RimoValues', 'malloc'],
    rimo_val_as_string: function (handle, length) {
        var bytes = RimoValues.bytes(String(RimoValues.values[handle]));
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
        return RimoValues.values[object] instanceof RimoValues.values[constructor];
    },
    // Events reach C++ through one exported function, with the listener's
    // number; the event's handle is C++'s to free.
    rimo_listen__deps: ['$RimoValues'],
    rimo_listen: function (target, type, length, id) {
        var listener = {
            target: RimoValues.values[target],
            type: RimoValues.string(type, length),
            handle: function (event) {
                _rimo_dispatch(id, RimoValues.handle(event));
            },
        };
        listener.target.addEventListener(listener.type, listener.handle);
        RimoValues.listeners[id] = listener;
    },
    rimo_unlisten__deps: ['$RimoValues'],
    rimo_unlisten: function (id) {
        var listener = RimoValues.listeners[id];
        if (!listener)
            return;
        listener.target.removeEventListener(listener.type, listener.handle);
        delete RimoValues.listeners[id];
    },
});
