// The poker news feed: one GET of an RSS document, read by pattern rather
// than by an XML parser, into headlines that are only ever shown as text.
import { httpFetch, inHost, invoke, type HttpResponse } from '../host';
import { DEFAULT_FEED } from './feed_default';

export interface NewsItem {
  title: string; // never empty
  link: string; // absolute, "https://"
  date: number | null; // ms since the epoch
  summary: string;
}

export interface FeedSettings {
  url: string;
  source: string; // the site's name in the panel's texts
  label: string; // the short brand under each headline
}

// A feed is a few dozen kilobytes; anything past this is not a news feed.
export const MAX_FEED_BYTES = 2 * 1024 * 1024;

// The feed the host is set up for (its allow-list follows the same URL);
// outside the host, the build's own. A feed on another site is named by
// its host name.
export async function feedSettings(): Promise<FeedSettings> {
  if (!inHost()) return DEFAULT_FEED;
  try {
    const { url } = await invoke<{ url: string }>('plugin:news|feed');
    if (url === DEFAULT_FEED.url) return DEFAULT_FEED;
    const host = new URL(url).hostname.replace(/^www\./, '');
    return { url, source: host, label: host };
  } catch {
    return DEFAULT_FEED;
  }
}

const NAMED: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: ' ' };

function decodeReferences(text: string): string {
  return text.replace(/&(#[0-9]+|#[xX][0-9a-fA-F]+|[a-zA-Z][a-zA-Z0-9]*);/g, (whole, ref: string) => {
    if (ref[0] !== '#') return NAMED[ref.toLowerCase()] ?? whole;
    const code = ref[1] === 'x' || ref[1] === 'X' ? parseInt(ref.slice(2), 16) : parseInt(ref.slice(1), 10);
    const valid = code > 0 && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff);
    return valid ? String.fromCodePoint(code) : whole;
  });
}

function unwrapCdata(text: string): string {
  const m = /^<!\[CDATA\[([\s\S]*)\]\]>$/.exec(text.trim());
  return m && !m[1].includes(']]>') ? m[1] : text;
}

// A CDATA wrapper unwrapped, every tag turned into a space, character
// references decoded (after the tags, so escaped markup stays visible as
// text), white space collapsed.
export function cleanText(text: string): string {
  return decodeReferences(unwrapCdata(text).replace(/<[^>]*>/g, ' '))
    .replace(/\s+/g, ' ')
    .trim();
}

// The opening tag of `name`, bare or with attributes after white space;
// self-closing and namespaced tags do not match.
const openTag = (name: string) => `<${name}(?:\\s(?:[^>]*[^/>])?)?>`;
const fieldPatterns = new Map<string, RegExp>();

function field(body: string, name: string): string {
  let re = fieldPatterns.get(name);
  if (!re) {
    re = new RegExp(`${openTag(name)}([\\s\\S]*?)</${name}\\s*>`, 'i');
    fieldPatterns.set(name, re);
  }
  return re.exec(body)?.[1] ?? '';
}

// Absolute URL without its utm_* parameters, in normalized form; "" when
// it does not parse.
function cleanLink(raw: string): string {
  const text = decodeReferences(unwrapCdata(raw).trim());
  try {
    const url = new URL(text);
    for (const key of [...url.searchParams.keys()]) if (key.startsWith('utm_')) url.searchParams.delete(key);
    return url.toString();
  } catch {
    return '';
  }
}

export function parseNewsFeed(text: string, limit = 12): NewsItem[] {
  const items: NewsItem[] = [];
  const itemRe = new RegExp(`${openTag('item')}([\\s\\S]*?)</item\\s*>`, 'gi');
  for (const m of text.matchAll(itemRe)) {
    if (items.length >= limit) break;
    const body = m[1];
    const title = cleanText(field(body, 'title'));
    const link = cleanLink(field(body, 'link'));
    if (!title || !link.startsWith('https://')) continue;
    const when = Date.parse(cleanText(field(body, 'pubDate')));
    items.push({ title, link, date: Number.isNaN(when) ? null : when, summary: cleanText(field(body, 'description')) });
  }
  return items;
}

export type Fetcher = (url: string, maxBytes: number) => Promise<HttpResponse>;

// One GET of the feed, nothing else added; any failure throws.
export async function loadNews(url: string, fetcher: Fetcher = (u, max) => httpFetch(u, { maxBytes: max })): Promise<NewsItem[]> {
  const r = await fetcher(url, MAX_FEED_BYTES);
  if (r.status < 200 || r.status > 299) throw new Error(`HTTP ${r.status}`);
  const items = parseNewsFeed(new TextDecoder().decode(r.body));
  if (items.length === 0) throw new Error('flux vide');
  return items;
}

// Headlines open in the system browser, and only over http(s).
export function isWebLink(link: string): boolean {
  try {
    const { protocol } = new URL(link);
    return protocol === 'https:' || protocol === 'http:';
  } catch {
    return false;
  }
}
