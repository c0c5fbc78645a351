// The program's WebAssembly lies in this script as a data: address, which the
// page's security policy allows no fetch of. It is decoded where it lies and
// compiled asynchronously, off the page's main thread: the page paints, and
// its first field takes typing, while it compiles.
Module['instantiateWasm'] = function (imports, receiveInstance) {
    WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports).then(function (result) {
        receiveInstance(result.instance, result.module);
    }, function (error) {
        abort(error);
    });
    return {};
};
