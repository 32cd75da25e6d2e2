// The drill table and the ICM drills in headless Debian chromium against the
// built page: from the key that asks for the next question (Space after an
// answer) to the frame that shows it, over many questions, in both languages.
//   node ui/e2e/drill_table_bench.mjs
import { fmt, openPage, withBrowser } from './bench_common.mjs';

const questions = (name, xs) => console.log(`${name} (${xs.length} questions): ${fmt(xs)}`);

await withBrowser(async ({ browser, srv }) => {
  for (const locale of ['fr-FR', 'en-US']) {
    const { context, page } = await openPage(browser, srv, { locale });
    await page.click('[data-tab="entrainement"]');
    await page.getByRole('button', { name: /^(Ranges tête-à-tête|Heads-up ranges)$/ }).click();
    await page.click('.launch-btn');
    await page.waitForSelector('.dt-answer');
    const hu = await page.evaluate(async () => {
      const nextFrame = () => new Promise((res) => requestAnimationFrame(() => res()));
      const key = (k) => window.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true }));
      const out = [];
      for (let round = 0; round < 80; round++) {
        key('1');
        await nextFrame();
        const t0 = performance.now();
        key(' ');
        while (document.querySelector('.dt-verdict')) await new Promise((res) => setTimeout(res, 0));
        await nextFrame();
        out.push(performance.now() - t0);
      }
      return out;
    });
    questions(`heads-up drill table ${locale}, next hand shown`, hu);
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: /^(EV, ICM et bulle|EV, ICM and the bubble)$/ }).click();
    await page.click('[data-drill="icm"]');
    await page.waitForSelector('.icm-steps');
    const icm = await page.evaluate(async () => {
      const nextFrame = () => new Promise((res) => requestAnimationFrame(() => res()));
      const out = [];
      for (let round = 0; round < 60; round++) {
        const input = document.querySelector('.icm-steps li.open input');
        input.value = '40';
        input.dispatchEvent(new Event('input', { bubbles: true }));
        await nextFrame();
        document.querySelector('.icm-steps li.open button[type=submit]').click();
        await nextFrame();
        document.querySelector('.icm-steps li.open [data-choice="0"]').click();
        await nextFrame();
        const t0 = performance.now();
        window.dispatchEvent(new KeyboardEvent('keydown', { key: ' ', bubbles: true }));
        while (!document.querySelector('.icm-steps li.open input')) await new Promise((res) => setTimeout(res, 0));
        await nextFrame();
        out.push(performance.now() - t0);
      }
      return out;
    });
    questions(`ICM call drill ${locale}, next spot shown`, icm);
    await context.close();
  }
});
