// Serves the built page and the data files on 127.0.0.1, the way the desktop
// host's store does: the page's files first, then data/, every other path a
// 404. Run: node tools/serve.mjs [--port N] [--page DIR]; prints the address.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = resolve(fileURLToPath(new URL('..', import.meta.url)));

export const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

function fileIn(dir, path) {
  const full = normalize(join(dir, path));
  if (full !== dir && !full.startsWith(dir + sep)) return null; // outside the folder
  try {
    return statSync(full).isFile() ? full : null;
  } catch {
    return null;
  }
}

// overrides (tests of missing or present data):
//   status: { "six/x/index.json": 500 }  answers that path with that status;
//   files:  { "six/index.json": "[...]" } answers that path with that body.
export function startServer({ pageDir = join(ROOT, 'ui/dist'), dataDir = join(ROOT, 'data'), port = 0, overrides = {} } = {}) {
  const roots = [resolve(pageDir), resolve(dataDir)];
  const status = overrides.status ?? {};
  const files = overrides.files ?? {};
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path === '/') path = '/index.html';
    const rel = path.slice(1);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    if (status[rel] !== undefined) {
      res.writeHead(status[rel], { 'Content-Type': 'text/plain' }).end('unavailable');
      return;
    }
    if (files[rel] !== undefined) {
      res.writeHead(200, { 'Content-Type': CONTENT_TYPES[extname(rel)] ?? 'application/octet-stream' }).end(files[rel]);
      return;
    }
    const file = roots.map((dir) => fileIn(dir, rel)).find(Boolean);
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
    });
    if (req.method === 'HEAD') res.end();
    else createReadStream(file).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      const { port: actual } = server.address();
      ok({ server, url: `http://127.0.0.1:${actual}/`, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const arg = (name, fallback) => {
    const i = process.argv.indexOf(name);
    return i > 0 ? process.argv[i + 1] : fallback;
  };
  const port = Number(arg('--port', 8765));
  try {
    const { url } = await startServer({ port, pageDir: arg('--page', join(ROOT, 'ui/dist')) });
    console.log(`Vaskel Poker: ${url}`);
  } catch (e) {
    // One clear line, not a stack trace: the usual cause is a second copy already serving.
    if (e?.code === 'EADDRINUSE') console.error(`port ${port} is already in use on 127.0.0.1 (another Vaskel Poker, or another server): choose another one with ./vaskel run --browser --port N`);
    else if (e?.code === 'EACCES') console.error(`port ${port} needs more rights than this user has: choose one above 1023 with ./vaskel run --browser --port N`);
    else console.error(`cannot serve on 127.0.0.1:${port}: ${e?.message ?? e}`);
    process.exit(1);
  }
}
