// The news panel of the home tab: the stored on/off choice, and headlines
// loaded only when the player clicks. Nothing here outlives the tab.
import { KEY, readText, removeKey, writeText } from '../storage';
import { feedSettings, isWebLink, loadNews, type FeedSettings, type NewsItem } from './feed';
import { openUrl } from '../host';
import { DEFAULT_FEED } from './feed_default';

export type NewsStatus = 'idle' | 'loading' | 'error';

export interface NewsDeps {
  load: (url: string) => Promise<NewsItem[]>;
  settings: () => Promise<FeedSettings>;
  open: (url: string) => void;
  now: () => number;
}

const DEFAULT_DEPS: NewsDeps = { load: (url) => loadNews(url), settings: feedSettings, open: openUrl, now: () => Date.now() };

export class NewsCtrl {
  enabled: boolean;
  items: NewsItem[] | null = null;
  status: NewsStatus = 'idle';
  loadedAt: number | null = null;
  // Shown in the texts before the host has answered.
  source = DEFAULT_FEED.source;
  label = DEFAULT_FEED.label;

  constructor(
    private readonly redraw: () => void,
    private readonly deps: NewsDeps = DEFAULT_DEPS,
  ) {
    this.enabled = readText(KEY.news) === 'on';
  }

  // Names the feed's site; asks the host only, never the network.
  async init(): Promise<void> {
    const s = await this.deps.settings();
    this.source = s.source;
    this.label = s.label;
    this.redraw();
  }

  // Off forgets the headlines and the error; the choice is kept when the
  // store takes it, and holds for this visit of the tab either way.
  setEnabled = (on: boolean): void => {
    this.enabled = on;
    if (on) writeText(KEY.news, 'on');
    else {
      removeKey(KEY.news);
      this.items = null;
      this.status = 'idle';
      this.loadedAt = null;
    }
    this.redraw();
  };

  // One load at a time; a failure keeps the headlines already shown.
  load = async (): Promise<void> => {
    if (!this.enabled || this.status === 'loading') return;
    this.status = 'loading';
    this.redraw();
    try {
      const { url } = await this.deps.settings();
      const items = await this.deps.load(url);
      if (!this.enabled) return; // switched off meanwhile
      this.items = items;
      this.loadedAt = this.deps.now();
      this.status = 'idle';
    } catch (e) {
      console.error('news feed', e);
      if (this.enabled) this.status = 'error';
    }
    this.redraw();
  };

  openItem = (item: NewsItem): void => {
    if (isWebLink(item.link)) this.deps.open(item.link);
  };
}
