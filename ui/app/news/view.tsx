// The news panel: the on/off box, the load button and the headline cards.
// Feed texts are rendered as text nodes only.
import { useEffect } from 'preact/hooks';
import { numberLocale, t } from '../i18n';
import type { NewsCtrl } from './ctrl';
import './news.css';

const two = (n: number) => new Intl.NumberFormat(numberLocale(), { minimumIntegerDigits: 2 }).format(n);

function loadedAt(ms: number): string {
  const d = new Date(ms);
  return `${two(d.getHours())}:${two(d.getMinutes())}`;
}

const dayMonth = (ms: number) => new Date(ms).toLocaleDateString(numberLocale(), { day: 'numeric', month: 'long' });

export function NewsPanel({ ctrl }: { ctrl: NewsCtrl }) {
  useEffect(() => void ctrl.init(), []);
  const loading = ctrl.status === 'loading';
  return (
    <section class="block news" data-news>
      <h2>{t('Actus poker', 'Poker news')}</h2>
      <label class="news-toggle">
        <input type="checkbox" checked={ctrl.enabled} onChange={(e) => ctrl.setEnabled((e.target as HTMLInputElement).checked)} />
        <span>
          {t(
            `Afficher les actus et résultats des grands tournois (${ctrl.source}, en français)`,
            `Show news and results from the major tournaments (${ctrl.source}, in French)`,
          )}
        </span>
      </label>
      <p class="news-note">
        {ctrl.enabled
          ? t('Les titres sont chargés depuis Internet seulement quand tu cliques. Rien d’autre n’est envoyé.', 'Headlines are loaded from the internet only when you click. Nothing else is sent.')
          : t('Coupé : l’app reste entièrement hors ligne.', 'Off: the app stays fully offline.')}
      </p>
      {ctrl.enabled && (
        <div class="row news-row">
          <button data-news-load disabled={loading} onClick={() => void ctrl.load()}>
            {loading ? t('Chargement…', 'Loading…') : ctrl.items ? t('Actualiser', 'Refresh') : t('Charger les actus', 'Load the news')}
          </button>
          {ctrl.loadedAt !== null && (
            <span class="muted news-loaded">
              {t('Chargé à', 'Loaded at')} {loadedAt(ctrl.loadedAt)}
            </span>
          )}
          {ctrl.status === 'error' && (
            <span class="news-error" role="alert">
              {t(`Impossible de joindre ${ctrl.source}. Vérifie ta connexion et réessaie.`, `Could not reach ${ctrl.source}. Check your connection and try again.`)}
            </span>
          )}
        </div>
      )}
      {ctrl.enabled && ctrl.items && (
        <div class="news-grid">
          {ctrl.items.map((item, i) => (
            <button key={i} class="news-card" data-news-item title={t('Ouvrir l’article dans ton navigateur', 'Open the article in your browser')} onClick={() => ctrl.openItem(item)}>
              <span class="news-title">{item.title}</span>
              {item.summary && <span class="news-summary">{item.summary}</span>}
              <span class="news-meta">
                {item.date !== null ? dayMonth(item.date) : ''}
                {' · '}
                {ctrl.label} ↗
              </span>
            </button>
          ))}
        </div>
      )}
    </section>
  );
}
