// The program's WebAssembly, compiled off the page's main thread while the
// page paints and its first field takes typing. It lies beside this script,
// of the same version (rimo.wasm?v=...): served over the network it is
// compiled as it streams in, from the page's head on (start.js); opened from
// a file, which cannot be fetched, it comes as a script (rimo.wasm.js) that
// holds it as base64. The program starts once the page's markup is all
// there: this script is loaded async, so it may run before that.
var rimoScript = document.currentScript;

// The page's head fetches it by a script, not a preload: a page opened from
// a file cannot fetch it, and the browser would say so in its console.

Module['instantiateWasm'] = function (imports, receiveInstance) {
    var address = function (name) {
        var url = new URL(name, rimoScript.src);
        url.search = new URL(rimoScript.src).search;
        return url.href;
    };
    var compiled;
    if (location.protocol === 'file:') {
        compiled = new Promise(function (done, failed) {
            var script = document.createElement('script');
            script.src = address('rimo.wasm.js');
            script.onload = function () {
                var text = atob(self.rimoModule);
                delete self.rimoModule;
                var bytes = new Uint8Array(text.length);
                for (var i = 0; i < text.length; ++i)
                    bytes[i] = text.charCodeAt(i);
                done(WebAssembly.instantiate(bytes, imports));
            };
            script.onerror = failed;
            // Before this one: the program's own script stays the page's last.
            rimoScript.parentNode.insertBefore(script, rimoScript);
        });
    } else {
        var fetchModule = function () {
            return fetch(address('rimo.wasm'), {credentials: 'same-origin'});
        };
        // A host that sends it under another type than application/wasm:
        // compiled from its bytes instead.
        var fromBytes = function () {
            return fetchModule().then(function (response) {
                return response.arrayBuffer();
            }).then(function (bytes) {
                return WebAssembly.instantiate(bytes, imports);
            });
        };
        // The page's head started compiling it (start.js), where it could.
        var compiling = self.rimoCompiling;
        delete self.rimoCompiling;
        compiled = compiling ? compiling.then(function (module) {
            return WebAssembly.instantiate(module, imports).then(function (instance) {
                return {instance: instance, module: module};
            });
        }, fromBytes) : WebAssembly.instantiateStreaming(fetchModule(), imports).catch(fromBytes);
    }
    var parsed = document.readyState !== 'loading' ? Promise.resolve() : new Promise(function (done) {
        document.addEventListener('DOMContentLoaded', done, {once: true});
    });
    Promise.all([compiled, parsed]).then(function (results) {
        receiveInstance(results[0].instance, results[0].module);
    }, function (error) {
        abort(error);
    });
    return {};
};

// The program's main, once its runtime is there. Called as a function, not
// run as a program: main returns at once, leaving the page's own event loop
// to run the game, and nothing of it is to end then (a program run would be
// ended, by a throw that costs the start more than anything else of it).
Module['onRuntimeInitialized'] = function () {
    Module['_main'](0, 0);
};
