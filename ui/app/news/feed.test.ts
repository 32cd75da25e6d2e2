import { describe, expect, it } from 'vitest';
import { cleanText, loadNews, MAX_FEED_BYTES, parseNewsFeed } from './feed';

const item = (title: string, link: string, extra = '') => `<item><title>${title}</title><link>${link}</link>${extra}</item>`;
const rss = (...items: string[]) => `<?xml version="1.0"?><rss version="2.0"><channel><title>Feed</title>${items.join('\n')}</channel></rss>`;

describe('cleanText', () => {
  it.each([
    ['<![CDATA[  Le <em>Main</em>   Event ]]>', 'Le Main Event'],
    ['  <![CDATA[a]]> <![CDATA[b]]> ', ''], // two sections are no wrapper: each is read as a tag
    ['a<br/>b<p class="x">c</p>', 'a b c'],
    ['&lt;p&gt;escaped&lt;/p&gt;', '<p>escaped</p>'],
    ['Caf&eacute; &#233;t&#xE9; &#XE9;', 'Caf&eacute; été é'],
    ['&AMP; &Quot; &apos; a&nbsp;b', '& " \' a b'],
    ['&#0; &#xD800; &#1114112;', '&#0; &#xD800; &#1114112;'],
    ['&lt;script&gt;alert(1)&lt;/script&gt;', '<script>alert(1)</script>'],
    ['<script>alert(1)</script>ok', 'alert(1) ok'],
    ['1 < 2 and 3', '1 < 2 and 3'],
    ['\n\t  spaced \r\n  out  ', 'spaced out'],
  ])('%j → %j', (input, out) => {
    expect(cleanText(input)).toBe(out);
  });
});

describe('parseNewsFeed', () => {
  it('keeps https items up to the limit, skipping those without a title or an https link', () => {
    const items = [item('Plain', 'http://example.com/0')];
    for (let i = 1; i <= 14; i++) items.push(item(`Headline ${i}`, `https://example.com/${i}`));
    const out = parseNewsFeed(rss(...items));
    expect(out).toHaveLength(12);
    expect(out[0].title).toBe('Headline 1');
    expect(parseNewsFeed(rss(...items), 3).map((x) => x.title)).toEqual(['Headline 1', 'Headline 2', 'Headline 3']);
    expect(parseNewsFeed(rss(item('', 'https://e.com/'), item('<b> </b>', 'https://e.com/'), item('T', 'javascript:alert(1)'), item('U', '/relative')))).toEqual([]);
  });

  it('reads the link: CDATA unwrapped, references decoded, utm_* dropped, normalized', () => {
    const [a, b] = parseNewsFeed(rss(
      item('A', ' <![CDATA[https://Example.com/news?utm_source=rss&page=2&amp;utm_medium=feed]]> '),
      item('B', 'https://example.com/a/../b?x=1&amp;utm_campaign=z'),
    ));
    expect(a.link).toBe('https://example.com/news?page=2');
    expect(b.link).toBe('https://example.com/b?x=1');
  });

  it('reads fields by tag: attributes allowed, self-closing and namespaced tags ignored, letter case ignored', () => {
    const body = `<ITEM id="7">
      <media:title>Wrong</media:title><title/>
      <Title type="html"><![CDATA[Final <i>table</i>]]></TITLE>
      <atom:link href="https://evil.example/"/>
      <link>https://example.com/ft</link>
      <description>&lt;p&gt;Day 2&lt;/p&gt; <b>recap</b></description>
      <pubDate>Tue, 03 Mar 2026 10:00:00 GMT</pubDate>
    </item><item/>`;
    expect(parseNewsFeed(body)).toEqual([
      { title: 'Final table', link: 'https://example.com/ft', date: Date.UTC(2026, 2, 3, 10), summary: '<p>Day 2</p> recap' },
    ]);
  });

  it('gives no date for a missing or unreadable one, and an empty summary without description', () => {
    const [a, b] = parseNewsFeed(rss(item('A', 'https://e.com/a', '<pubDate>someday</pubDate>'), item('B', 'https://e.com/b')));
    expect(a.date).toBeNull();
    expect(b).toMatchObject({ date: null, summary: '' });
  });

  it('finds nothing in garbage', () => {
    for (const text of ['', 'not xml at all', '<item><title>x</title>', '<<<>>>&&&;', '\u0000\uFFFF<item', '<html><body><a href="https://e.com">x</a></body></html>'])
      expect(parseNewsFeed(text)).toEqual([]);
  });
});

describe('loadNews', () => {
  const ok = (body: string, status = 200) => async () => ({ status, statusText: '', headers: [], body: new TextEncoder().encode(body) });

  it('returns the items of a good feed and asks for the body cap', async () => {
    let cap = 0;
    const items = await loadNews('https://e.com/rss', async (_u, max) => {
      cap = max;
      return ok(rss(item('A', 'https://e.com/a')))();
    });
    expect(items.map((x) => x.title)).toEqual(['A']);
    expect(cap).toBe(MAX_FEED_BYTES);
  });

  it('fails on a bad status, an empty feed or a refused request', async () => {
    await expect(loadNews('u', ok(rss(item('A', 'https://e.com/a')), 503))).rejects.toThrow('HTTP 503');
    await expect(loadNews('u', ok(rss()))).rejects.toThrow('flux vide');
    await expect(loadNews('u', async () => Promise.reject(new Error('URL not allowed')))).rejects.toThrow('URL not allowed');
  });
});
