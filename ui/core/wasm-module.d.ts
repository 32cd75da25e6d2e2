// The Emscripten factory of build/wasm/core.js (ES module, export name createCore).
declare module '*/build/wasm/core.js' {
  const createCore: (moduleArg: Record<string, unknown>) => Promise<import('./core').WasmModule>;
  export default createCore;
}
