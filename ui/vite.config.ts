// The page builds to one index.html (script and styles inline, guarded by a
// content security policy that admits exactly those two by hash, the page's
// own assets, WebAssembly, the page's own worker scripts and the news feed) with core.wasm
// and the workers (*_worker.js) beside it.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vite';
import { DEFAULT_FEED } from './app/news/feed_default';

const wasmPath = fileURLToPath(new URL('../build/wasm/core.wasm', import.meta.url));

const sha256 = (text: string) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

export function contentSecurityPolicy(scriptHashes: string[], styleHash: string): string {
  return [
    "default-src 'none'",
    `script-src ${scriptHashes.join(' ')} 'wasm-unsafe-eval'`,
    "worker-src 'self'",
    `style-src ${styleHash}`,
    `connect-src 'self' ${new URL(DEFAULT_FEED.url).origin}`, // the news feed, fetched by the page outside the host
    "img-src 'self' data:",
    "font-src 'self'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
}

// The page hands core.wasm's bytes to the module itself; keep the bundler
// from emitting a second, hashed copy of the file.
function wasmBesideThePage(): Plugin {
  return {
    name: 'vaskel-wasm-beside-the-page',
    enforce: 'pre',
    transform(code, id) {
      if (!id.endsWith('/build/wasm/core.js')) return null;
      const from = 'new URL("core.wasm",import.meta.url).toString()';
      if (!code.includes(from)) throw new Error('core.js no longer locates core.wasm as expected');
      return code.replace(from, '"core.wasm"');
    },
  };
}

function singleFilePage(): Plugin {
  return {
    name: 'vaskel-single-file-page',
    enforce: 'post',
    generateBundle(_options, bundle) {
      const html = Object.values(bundle).find((f) => f.fileName === 'index.html');
      if (!html || html.type !== 'asset') throw new Error('index.html missing from the bundle');
      let page = String(html.source);
      let script = '';
      let style = '';
      for (const [name, file] of Object.entries(bundle)) {
        if (file.type === 'chunk' && file.isEntry) script += file.code;
        else if (file.type === 'asset' && name.endsWith('.css')) style += String(file.source);
        else continue;
        delete bundle[name];
      }
      const leftover = Object.keys(bundle).filter((n) => n !== 'index.html' && !/^[a-z_]+_worker\.js$/.test(n));
      if (leftover.length) throw new Error(`the page must be one file; also emitted: ${leftover.join(', ')}`);
      // </script> cannot appear inside an inline script; the bundle never writes it, check anyway.
      if (script.includes('</script')) throw new Error('inline script contains </script');
      // The HTML parser turns a NUL into U+FFFD, so the script would no longer match its hash.
      if (script.includes('\0')) throw new Error('inline script contains a NUL character: write it as an escape the minifier keeps');
      // The page's own classic scripts (index.html) are admitted by hash too.
      const classic = [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]);
      page = page
        .replace(/<script type="module"[^>]*src="[^"]*"[^>]*><\/script>\s*/, '')
        .replace(/<link rel="stylesheet"[^>]*>\s*/, '')
        .replace('<!--csp-->', `<meta http-equiv="Content-Security-Policy" content="${contentSecurityPolicy([...classic, script].map(sha256), sha256(style))}">`)
        .replace('</head>', () => `<style>${style}</style>\n</head>`)
        .replace('</body>', () => `<script type="module">${script}</script>\n</body>`);
      html.source = page;
      if (!existsSync(wasmPath)) throw new Error(`${wasmPath} is missing: build the wasm preset first`);
      this.emitFile({ type: 'asset', fileName: 'core.wasm', source: readFileSync(wasmPath) });
    },
  };
}

export default defineConfig({
  base: './',
  plugins: [wasmBesideThePage(), singleFilePage()],
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  // A worker is a script file of its own, served from the page's origin.
  worker: { rolldownOptions: { output: { entryFileNames: '[name].js' } } },
  build: {
    target: 'es2022',
    assetsDir: '', // the inline script resolves its workers' URLs from the page's own folder
    modulePreload: false,
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    reportCompressedSize: false,
    rolldownOptions: { output: { codeSplitting: false } },
  },
});
