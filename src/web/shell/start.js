// In the page's head, before anything else of it: the program's WebAssembly
// is fetched and compiled from here on, beside the page's own parsing and
// painting, rather than once the program's script has come and run. The
// script (compile.js) takes the compiled module up; anything that fails here
// is its to handle (a host that sends another type than application/wasm,
// say). Opened from a file, which cannot fetch, nothing starts here.
if (location.protocol !== 'file:' && typeof WebAssembly === 'object' && WebAssembly.compileStreaming) {
    self.rimoCompiling = WebAssembly.compileStreaming(fetch("@WASM@", {credentials: 'same-origin'}));
    self.rimoCompiling.catch(function () {});
}
