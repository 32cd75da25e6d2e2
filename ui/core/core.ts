// The only code that touches core.wasm: loading it, the JSON command surface,
// assets and the language. Every string crosses as UTF-8 in wasm memory; every
// string the core returns was malloc'ed there and is released here.
import createCore from '../../build/wasm/core.js';

export type Lang = 'fr' | 'en';

export interface CoreError {
  message: string;
  fr: string;
  en: string;
}

export type CoreReply<T> = { ok: true; result: T } | { ok: false; error: CoreError };

// What the Emscripten module exposes (exported functions and runtime methods).
export interface WasmModule {
  HEAPU8: Uint8Array;
  _malloc(size: number): number;
  _free(ptr: number): void;
  _vaskel_dispatch(cmd: number, args: number): number;
  _vaskel_text_in(name: number, data: number, size: number): void;
  _vaskel_dispatch_texts(cmd: number, args: number): number;
  _vaskel_text_out_count(): number;
  _vaskel_text_out_name(i: number): number;
  _vaskel_text_out_data(i: number): number;
  _vaskel_text_out_size(i: number): number;
  _vaskel_texts_clear(): void;
  _vaskel_free(ptr: number): void;
  _vaskel_alloc(size: number): number;
  _vaskel_install_asset(path: number, data: number, size: number): void;
  _vaskel_set_language(en: number): void;
  UTF8ToString(ptr: number): string;
  stringToUTF8(text: string, ptr: number, maxBytes: number): void;
  lengthBytesUTF8(text: string): number;
  requestAsset?: (path: string) => void;
}

export interface CoreOptions {
  // The bytes of core.wasm; the module never fetches them itself.
  wasmBinary: Uint8Array | ArrayBuffer;
  lang?: Lang;
  // Called (synchronously, from inside a command) when a library wants an
  // asset that is not installed yet; the page loads and installs it later.
  requestAsset?: (path: string) => void;
}

// Large texts handed to a command beside its JSON arguments, by name. They
// are copied once into wasm memory as UTF-8 and never escaped into JSON; the
// command reads them as it reads a string argument of the same name. The
// large texts of the reply come back the same way and are set as string
// fields of the result, so callers see the reply a JSON caller would.
export type RawTexts = Readonly<Record<string, string>>;

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export class Core {
  constructor(private readonly mod: WasmModule) {}

  // Runs one command; never throws for a failed command (the reply says so).
  dispatch<T = unknown>(cmd: string, args: unknown = {}, texts?: RawTexts): CoreReply<T> {
    if (texts) return this.dispatchTexts<T>(cmd, args, texts);
    const m = this.mod;
    const cmdPtr = this.cString(cmd);
    const argsPtr = this.cString(JSON.stringify(args ?? {}));
    let out = 0;
    try {
      out = m._vaskel_dispatch(cmdPtr, argsPtr);
      return JSON.parse(m.UTF8ToString(out)) as CoreReply<T>;
    } finally {
      m._free(cmdPtr);
      m._free(argsPtr);
      if (out) m._vaskel_free(out);
    }
  }

  // The result of a command, or an Error carrying the core's bilingual message.
  call<T = unknown>(cmd: string, args: unknown = {}, texts?: RawTexts): T {
    const reply = this.dispatch<T>(cmd, args, texts);
    if (reply.ok) return reply.result;
    throw new CoreCommandError(cmd, reply.error);
  }

  private dispatchTexts<T>(cmd: string, args: unknown, texts: RawTexts): CoreReply<T> {
    const m = this.mod;
    const owned: number[] = [];
    let out = 0;
    try {
      for (const [name, text] of Object.entries(texts)) {
        const namePtr = this.cString(name);
        owned.push(namePtr);
        // At most 3 bytes of UTF-8 per UTF-16 unit; the buffer is read after
        // the allocation, since memory may have grown.
        const cap = text.length * 3 + 1;
        const dataPtr = m._malloc(cap);
        owned.push(dataPtr);
        const { written } = encoder.encodeInto(text, m.HEAPU8.subarray(dataPtr, dataPtr + cap));
        m._vaskel_text_in(namePtr, dataPtr, written);
      }
      const cmdPtr = this.cString(cmd);
      owned.push(cmdPtr);
      const argsPtr = this.cString(JSON.stringify(args ?? {}));
      owned.push(argsPtr);
      out = m._vaskel_dispatch_texts(cmdPtr, argsPtr);
      const reply = JSON.parse(m.UTF8ToString(out)) as CoreReply<T>;
      if (reply.ok && reply.result !== null && typeof reply.result === 'object') {
        const result = reply.result as Record<string, unknown>;
        for (let i = 0, n = m._vaskel_text_out_count(); i < n; i++) {
          const data = m._vaskel_text_out_data(i);
          const bytes = m.HEAPU8.subarray(data, data + m._vaskel_text_out_size(i));
          result[m.UTF8ToString(m._vaskel_text_out_name(i))] = decoder.decode(bytes);
        }
      }
      return reply;
    } finally {
      m._vaskel_texts_clear();
      for (const p of owned) m._free(p);
      if (out) m._vaskel_free(out);
    }
  }

  // Installs an asset under its path ("six/index.json"); the core keeps a copy.
  installAsset(path: string, bytes: Uint8Array): void {
    const m = this.mod;
    const pathPtr = this.cString(path);
    const dataPtr = m._vaskel_alloc(Math.max(1, bytes.length));
    try {
      m.HEAPU8.set(bytes, dataPtr); // read HEAPU8 after the allocation: memory may have grown
      m._vaskel_install_asset(pathPtr, dataPtr, bytes.length);
    } finally {
      m._vaskel_free(dataPtr);
      m._free(pathPtr);
    }
  }

  setLanguage(lang: Lang): void {
    this.mod._vaskel_set_language(lang === 'en' ? 1 : 0);
  }

  set requestAsset(handler: ((path: string) => void) | undefined) {
    this.mod.requestAsset = handler;
  }

  private cString(text: string): number {
    const m = this.mod;
    const size = m.lengthBytesUTF8(text) + 1;
    const ptr = m._malloc(size);
    m.stringToUTF8(text, ptr, size);
    return ptr;
  }
}

export class CoreCommandError extends Error {
  constructor(
    readonly command: string,
    readonly error: CoreError,
  ) {
    super(`${command}: ${error.message}`);
  }
}

export async function loadCore(options: CoreOptions): Promise<Core> {
  const bytes = options.wasmBinary instanceof Uint8Array ? options.wasmBinary : new Uint8Array(options.wasmBinary);
  const mod = await createCore({
    wasmBinary: bytes,
    // core.wasm sits beside the page; with wasmBinary given this is never fetched.
    locateFile: (file: string) => file,
    print: (text: string) => console.log(text),
    printErr: (text: string) => console.error(text),
  });
  const core = new Core(mod);
  if (options.requestAsset) core.requestAsset = options.requestAsset;
  core.setLanguage(options.lang ?? 'fr');
  return core;
}
