// Smoke test of the desktop host under Xvfb: two runs of the real window on
// the real page with a fresh per-user directory. Checks that the page starts
// and the wasm runs, that the five loads reach the store and unknown paths
// fail, that the local store survives a restart, and that the HTTP bridge
// refuses a URL outside the allow-list without connecting (a listener on
// 127.0.0.1 counts connections) while the feed's own URL goes through.
// Leaves a screenshot in build/native/host/test-artifacts/.
import { spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('..', import.meta.url));
const host = join(root, 'build/native/host/vaskel-poker');
const artifacts = join(root, 'build/native/host/test-artifacts');
const FEED = '<?xml version="1.0"?><rss version="2.0"><channel><title>Feed</title></channel></rss>';
const FIVE = ['/preflop.bin', '/six/x/index.json', '/icm/index.json', '/postflop/index.json', '/six/index.json'];

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok || !detail ? '' : ` — ${detail}`}`);
}

function listen(handler) {
  const server = createServer(handler);
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

let trapConnections = 0;
const trap = await listen((_req, res) => res.end('trap'));
trap.on('connection', () => trapConnections++);
const feed = await listen((req, res) => {
  if (req.url === '/feed.xml') res.writeHead(200, { 'Content-Type': 'application/rss+xml' }).end(FEED);
  else res.writeHead(404).end();
});
const feedUrl = `http://127.0.0.1:${feed.address().port}/feed.xml`;
const refusedUrl = `http://127.0.0.1:${trap.address().port}/`;

const home = mkdtempSync(join(tmpdir(), 'vaskel-host-'));
mkdirSync(artifacts, { recursive: true });

function runHost(token, report, shot) {
  const env = {
    ...process.env,
    XDG_DATA_HOME: join(home, 'data'),
    XDG_CACHE_HOME: join(home, 'cache'),
    XDG_CONFIG_HOME: join(home, 'config'),
    LANG: 'fr_FR.UTF-8',
    VASKEL_HOST_SELFTEST: report,
    VASKEL_SELFTEST_TOKEN: token,
    VASKEL_SELFTEST_SHOT: shot,
    VASKEL_SELFTEST_REFUSED_URL: refusedUrl,
    VASKEL_SELFTEST_ALLOWED_URL: feedUrl,
    VASKEL_NEWS_FEED_URL: feedUrl,
  };
  // Async: the feed server answers from this process while the host runs.
  return new Promise((ok) => {
    import('node:child_process').then(({ spawn }) => {
      const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 1600x1000x24', host], { env, stdio: ['ignore', 'pipe', 'pipe'] });
      let log = '';
      child.stdout.on('data', (d) => (log += d));
      child.stderr.on('data', (d) => (log += d));
      const timer = setTimeout(() => child.kill('SIGKILL'), 60000);
      child.on('close', (code) => {
        clearTimeout(timer);
        ok({ code, log, report: existsSync(report) ? JSON.parse(readFileSync(report, 'utf8')) : null });
      });
    });
  });
}

try {
  check('host executable built', existsSync(host), host);
  const noDisplay = spawnSync(host, [], { env: { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '' }, encoding: 'utf8' });
  check('start failure names itself', noDisplay.status === 1 && noDisplay.stderr.includes('erreur au lancement de Vaskel Poker'), noDisplay.stderr);

  const shot = join(home, 'window.png');
  const first = await runHost('token-1', join(home, 'r1.json'), shot);
  const r1 = first.report;
  check('first run reports', first.code === 0 && r1 && r1.page, first.log.slice(-2000));
  const page = r1?.page ?? {};
  check('the page reaches its root screen', page.ready === true, JSON.stringify(page));
  check('core.wasm runs (royal flush 0x8c0000)', page.engine === '0x8c0000', String(page.engine));
  check('system language fr_FR gives French', page.lang === 'fr', page.lang);
  const served = new Map((r1?.served ?? []).map(([p, s]) => [p, s]));
  check('page and core.wasm served', served.get('/index.html') === 200 && served.get('/core.wasm') === 200, JSON.stringify(r1?.served));
  check('all five loads answered', FIVE.every((p) => served.has(p)), JSON.stringify(r1?.served));
  check('an unknown path fails, never an empty success', page.unknownAsset === 404 && served.get('/icm/never_computed.bin') === 404);
  check('URL outside the allow-list refused', page.refused?.ok === false && /not allowed/.test(page.refused?.error), JSON.stringify(page.refused));
  check('the host tells the page its feed URL', page.feedSetting?.result?.url === feedUrl, JSON.stringify(page.feedSetting));
  check('the feed URL goes through the host client', page.allowed?.head?.result?.status === 200 && page.allowed?.body === FEED, JSON.stringify(page.allowed));
  check('the web view never leaves app://', page.locationAfterNavigation === 'app://localhost/index.html' && page.popup === 'refused', `${page.locationAfterNavigation} ${page.popup}`);
  check('screenshot saved', existsSync(shot) && statSync(shot).size > 5000);
  if (existsSync(shot)) copyFileSync(shot, join(artifacts, 'host-window.png'));

  const second = await runHost('token-2', join(home, 'r2.json'), join(home, 'window2.png'));
  check('the local store survives a restart', second.report?.page?.previousToken === 'token-1', JSON.stringify(second.report?.page));
  check('no connection reached the refused listener', trapConnections === 0, `${trapConnections} connections`);
  for (const [name, r] of [['first (cold)', r1], ['second', second.report]])
    if (r?.page)
      console.log(`host start → root screen shown, ${name} run: ${Math.round(r.page.readyAtEpochMs - r.startEpochMs)} ms (page committed at ${Math.round(r.startToCommitMs)} ms; root shown ${Math.round(r.page.rootShownMs ?? -1)} ms after navigation start)`);
} finally {
  trap.close();
  feed.close();
  rmSync(home, { recursive: true, force: true });
}
console.log(`host: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
