// Node 18+ has a fetch of its own, which this runtime would use to read the
// .wasm by file path and fail: without it, the runtime reads the file.
if (typeof process === 'object' && typeof fetch === 'function') {
  globalThis.fetch = undefined;
}
