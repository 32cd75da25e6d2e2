import { afterEach, describe, expect, it, vi } from 'vitest';
import { KEY, useStores } from '../storage';
import { MemoryStore } from '../test_store';
import { NewsCtrl, type NewsDeps } from './ctrl';
import type { NewsItem } from './feed';

const items = (n: number): NewsItem[] => Array.from({ length: n }, (_, i) => ({ title: `T${i}`, link: `https://e.com/${i}`, date: null, summary: '' }));

function deps(over: Partial<NewsDeps> = {}): NewsDeps & { loads: number; opened: string[] } {
  const d = {
    loads: 0,
    opened: [] as string[],
    load: async () => {
      d.loads++;
      return items(2);
    },
    settings: async () => ({ url: 'https://e.com/rss', source: 'Src', label: 'Lbl' }),
    open: (u: string) => d.opened.push(u),
    now: () => 1000,
    ...over,
  };
  return d;
}

afterEach(() => {
  useStores(null);
  vi.restoreAllMocks();
});

describe('the news panel', () => {
  it('is off by default and reads "on" only', () => {
    const store = new MemoryStore();
    useStores(store);
    expect(new NewsCtrl(() => {}, deps()).enabled).toBe(false);
    store.setItem(KEY.news, 'yes');
    expect(new NewsCtrl(() => {}, deps()).enabled).toBe(false);
    store.setItem(KEY.news, 'on');
    expect(new NewsCtrl(() => {}, deps()).enabled).toBe(true);
  });

  it('loads nothing until asked, stores the choice, and forgets headlines when switched off', async () => {
    const store = new MemoryStore();
    useStores(store);
    const d = deps();
    const c = new NewsCtrl(() => {}, d);
    await c.init();
    expect(d.loads).toBe(0);
    c.setEnabled(true);
    expect(store.getItem(KEY.news)).toBe('on');
    expect(d.loads).toBe(0);
    await c.load();
    expect(c.items).toHaveLength(2);
    expect(c.loadedAt).toBe(1000);
    c.setEnabled(false);
    expect(store.getItem(KEY.news)).toBeNull();
    c.setEnabled(true);
    expect([c.items, c.status, c.loadedAt]).toEqual([null, 'idle', null]);
  });

  it('keeps earlier headlines on a failure and loads one at a time', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    useStores(new MemoryStore());
    let fail = false;
    let release: () => void = () => {};
    const d = deps({
      load: () => (fail ? Promise.reject(new Error('HTTP 500')) : new Promise((r) => (release = () => r(items(3))))),
    });
    const c = new NewsCtrl(() => {}, d);
    c.setEnabled(true);
    const first = c.load();
    await Promise.resolve();
    expect(c.status).toBe('loading');
    await c.load(); // ignored while one runs
    release();
    await first;
    expect(c.items).toHaveLength(3);
    fail = true;
    await c.load();
    expect(c.status).toBe('error');
    expect(c.items).toHaveLength(3);
  });

  it('still shows as on for the visit when the store is unavailable', () => {
    useStores(null);
    const c = new NewsCtrl(() => {}, deps());
    c.setEnabled(true);
    expect(c.enabled).toBe(true);
  });

  it('opens only web links', () => {
    const d = deps();
    const c = new NewsCtrl(() => {}, d);
    c.openItem({ title: 'a', link: 'https://e.com/a', date: null, summary: '' });
    c.openItem({ title: 'b', link: 'javascript:alert(1)', date: null, summary: '' });
    c.openItem({ title: 'c', link: 'file:///etc/passwd', date: null, summary: '' });
    expect(d.opened).toEqual(['https://e.com/a']);
  });
});
