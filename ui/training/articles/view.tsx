// The article list (topic chips, cards, "show all") and the reader dialog.
import { useEffect, useRef } from 'preact/hooks';
import { t } from '../../app/i18n';
import type { ArticlesCtrl } from './ctrl';
import { fillFigures } from './figures';
import type { Pair } from './types';
import './articles.css';

const tx = (p: Pair) => fillFigures(t(p[0], p[1]));

export function ArticleList({ ctrl }: { ctrl: ArticlesCtrl }) {
  const shown = ctrl.shown();
  const topicLabel = (id: string) => ctrl.topics().find((x) => x.id === id)!.label;
  return (
    <div class="articles" data-articles>
      <div class="topic-chips" role="group" aria-label={t('Thèmes des fiches', 'Article topics')}>
        <button class={ctrl.topic === null ? 'topic-chip selected' : 'topic-chip'} aria-pressed={ctrl.topic === null} onClick={() => ctrl.chooseTopic(null)}>
          {t('Tout', 'All')} ({ctrl.list.length})
        </button>
        {ctrl.topics().map((x) => (
          <button key={x.id} data-topic={x.id} class={ctrl.topic === x.id ? 'topic-chip selected' : 'topic-chip'} aria-pressed={ctrl.topic === x.id} onClick={() => ctrl.chooseTopic(x.id)}>
            {t(x.label[0], x.label[1])}
          </button>
        ))}
      </div>
      <div class="article-cards">
        {shown.map((a) => (
          <button key={a.id} class="article-card" data-article={a.id} onClick={() => ctrl.read(a.id)}>
            <span class="article-meta">
              <span class="article-tag">{tx(topicLabel(a.tag))}</span> · {a.minutes} min
            </span>
            <span class="article-title">{tx(a.title)}</span>
            <span class="article-summary">{tx(a.summary)}</span>
          </button>
        ))}
      </div>
      {ctrl.hasMore() && (
        <button class="link show-all" onClick={ctrl.toggleExpanded}>
          {ctrl.expanded ? t('Voir moins', 'Show less') : t(`Voir les ${ctrl.list.length} fiches`, `Show all ${ctrl.list.length} articles`)}
        </button>
      )}
    </div>
  );
}

export function ArticleReader({ ctrl }: { ctrl: ArticlesCtrl }) {
  const a = ctrl.open;
  const closeButton = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (!a) return;
    closeButton.current?.focus(); // keyboard users land in the dialog
    const key = (e: KeyboardEvent) => e.key === 'Escape' && ctrl.close();
    addEventListener('keydown', key);
    return () => removeEventListener('keydown', key);
  }, [a]);
  if (!a) return null;
  const label = ctrl.topics().find((x) => x.id === a.tag)!.label;
  return (
    <div class="backdrop" data-reader-backdrop onClick={(e) => e.target === e.currentTarget && ctrl.close()}>
      <article class="dialog reader" role="dialog" aria-modal="true" aria-labelledby="reader-title" data-reader={a.id}>
        <header>
          <span class="article-meta">
            <span class="article-tag">{tx(label)}</span> · {t(`${a.minutes} min de lecture`, `${a.minutes} min read`)}
          </span>
          <button ref={closeButton} onClick={ctrl.close}>{t('Fermer', 'Close')}</button>
        </header>
        <h2 id="reader-title">{tx(a.title)}</h2>
        <div class="reader-body">
          {a.body.map((para, i) => (
            <p key={i}>{tx(para)}</p>
          ))}
        </div>
      </article>
    </div>
  );
}
