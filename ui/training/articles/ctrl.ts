// The article list of the home screen: the topic filter, the "show all"
// toggle and the article open in the reader.
import { ARTICLES, FEATURED, TOPICS } from './library';
import type { Article, Topic, TopicId } from './types';

export const SHOWN_UNEXPANDED = 6;

// Featured articles first, then the others in list order.
export function featuredOrder(list: Article[] = ARTICLES): Article[] {
  const first = FEATURED.map((id) => list.find((a) => a.id === id)).filter((a): a is Article => a !== undefined);
  return [...first, ...list.filter((a) => !FEATURED.includes(a.id))];
}

// Topics in the order they first appear in the list.
export function topicsInUse(list: Article[] = ARTICLES): Topic[] {
  const used = new Set(list.map((a) => a.tag));
  return TOPICS.filter((x) => used.has(x.id));
}

export class ArticlesCtrl {
  topic: TopicId | null = null;
  expanded = false;
  open: Article | null = null;

  constructor(
    private readonly redraw: () => void,
    readonly list: Article[] = ARTICLES,
  ) {}

  topics(): Topic[] {
    return topicsInUse(this.list);
  }

  // What the list shows now: a topic's articles in list order, or the
  // featured order cut to six until expanded.
  shown(): Article[] {
    if (this.topic) return this.list.filter((a) => a.tag === this.topic);
    const all = featuredOrder(this.list);
    return this.expanded ? all : all.slice(0, SHOWN_UNEXPANDED);
  }

  // The "show all" toggle exists only without a topic and with more than six.
  hasMore(): boolean {
    return this.topic === null && this.list.length > SHOWN_UNEXPANDED;
  }

  // Choosing the selected topic again clears it; null is "All".
  chooseTopic = (id: TopicId | null): void => {
    this.topic = id === null || id === this.topic ? null : id;
    this.redraw();
  };

  toggleExpanded = (): void => {
    this.expanded = !this.expanded;
    this.redraw();
  };

  read = (id: string): void => {
    this.open = this.list.find((a) => a.id === id) ?? null;
    this.redraw();
  };

  close = (): void => {
    this.open = null;
    this.redraw();
  };
}
