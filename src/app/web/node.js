// The headless runner under node. Node has fetch, which this emscripten takes for a
// browser's and would fetch the wasm with: it is read from beside the script instead.
Module.wasmBinary = require('fs').readFileSync(require('path').join(__dirname, 'farmgame-node.wasm'));
