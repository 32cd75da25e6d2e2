// What every page benchmark shares: headless Debian chromium (or $CHROMIUM)
// against the built page served on 127.0.0.1, a fresh page brought to the
// root screen, and the figures printed in one form.
import { chromium } from 'playwright-core';
import { startServer } from '../../tools/serve.mjs';

export const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  const n = s.length;
  return n === 0 ? NaN : n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
};

// Times in ms: "median M ms, max X ms".
export const fmt = (xs) => `median ${median(xs).toFixed(2)} ms, max ${Math.max(...xs).toFixed(2)} ms`;

// One printed figure: "what (count): median M ms, max X ms".
export const line = (what, xs) => console.log(`${what} (${xs.length}): ${fmt(xs)}`);

// Starts the page's server and the browser, runs `body({ browser, srv })`,
// then closes both whatever happens. `serverOptions` go to startServer;
// VASKEL_PAGE_DIR serves another build of the page (to compare two builds).
export async function withBrowser(body, serverOptions = {}) {
  const pageDir = process.env.VASKEL_PAGE_DIR;
  const srv = await startServer(pageDir ? { pageDir, ...serverOptions } : serverOptions);
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
  try {
    return await body({ browser, srv });
  } finally {
    await browser.close();
    await srv.close();
  }
}

// A fresh context (its own storage) at 1440×900 in `locale`, with `init` run
// before every document if given, and its page loaded to the root screen.
export async function openPage(browser, srv, { locale = 'fr-FR', init, initArg } = {}) {
  const context = await browser.newContext({ locale, viewport: { width: 1440, height: 900 } });
  if (init) await context.addInitScript(init, initArg);
  const page = await context.newPage();
  await page.goto(srv.url);
  await page.waitForSelector('#root[data-ready="1"]');
  return { context, page };
}
