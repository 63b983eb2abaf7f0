// Put into the module's script ahead of its own code. The module carries its
// WebAssembly in the script as base64, and would read it by fetching it as a
// data: address, which takes a browser tens of milliseconds for its 300 KB;
// where the browser decodes base64 itself, the WebAssembly is decoded at
// once instead. Elsewhere (Node, older browsers) the module reads it as
// before.
if (!Module['instantiateWasm'] && typeof Uint8Array.fromBase64 === 'function') {
  Module['instantiateWasm'] = function (imports, receiveInstance) {
    var bytes = Uint8Array.fromBase64(wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1));
    WebAssembly.instantiate(bytes, imports).then(function (result) {
      receiveInstance(result.instance, result.module);
    }, function (reason) {
      err('failed to prepare wasm: ' + reason);
      abort(reason);
    });
    return {};
  };
}
