// The quiet banner that tells what a full store kept from being written and
// how to make room. It sits over every screen until dismissed; a game save
// that goes through again takes its line away by itself.
import { t } from './i18n';
import type { StoreNotice } from './root_ctrl';
import './store_notice.css';

export function noticeText(n: StoreNotice): string {
  switch (n.kind) {
    case 'save':
      return t(
        'Stockage plein : la partie en cours n’a pas pu être enregistrée. Elle continue, et chaque sauvegarde suivante réessaie.',
        "Storage full: the game in progress couldn't be saved. Play goes on, and every next save tries again.",
      );
    case 'results':
      return n.dropped === 1
        ? t(
            'Stockage plein : pour garder le résultat de ce tournoi, le plus ancien résultat a été retiré de l’historique.',
            'Storage full: to keep this tournament’s result, the oldest result was removed from the history.',
          )
        : t(
            `Stockage plein : pour garder le résultat de ce tournoi, les ${n.dropped} plus anciens résultats ont été retirés de l’historique.`,
            `Storage full: to keep this tournament’s result, the ${n.dropped} oldest results were removed from the history.`,
          );
    case 'result':
      return t(
        'Stockage plein : le résultat de ce tournoi n’a pas pu être enregistré ; l’historique est resté tel quel.',
        "Storage full: this tournament's result couldn't be saved; the history was left as it was.",
      );
    case 'multi': {
      const fr = n.refused === 1 ? 'Une table de la partie multi-tables n’a pas pu reprendre' : `${n.refused} tables de la partie multi-tables n’ont pas pu reprendre`;
      const en = n.refused === 1 ? 'One table of the multi-table game could not be resumed' : `${n.refused} tables of the multi-table game could not be resumed`;
      return n.aside
        ? t(`${fr} (${n.why.fr}). Sa sauvegarde est mise de côté dans le lobby, où tu peux la copier.`, `${en} (${n.why.en}). Its save is set aside in the lobby, where you can copy it.`)
        : t(`${fr} (${n.why.fr}). Une autre sauvegarde occupe déjà la place mise de côté : celle-ci n’a pas pu être gardée.`, `${en} (${n.why.en}). Another save already holds the set-aside slot, so this one could not be kept.`);
    }
  }
}

// Notices that come from a full store, which the room-making advice fits.
const storageFull = (n: StoreNotice) => n.kind !== 'multi';

export function StoreBanner({ notices, dismiss }: { notices: StoreNotice[]; dismiss: () => void }) {
  if (notices.length === 0) return null;
  return (
    <aside class="store-notice" role="status" data-notice={notices.map((n) => n.kind).join(' ')}>
      <div class="store-notice-text">
        {notices.map((n) => (
          <p key={n.kind}>{noticeText(n)}</p>
        ))}
        {notices.some(storageFull) && (
        <p class="muted">
          {t(
            'Pour libérer de la place : supprime un profil dont tu n’as plus besoin (bouton du profil, en haut à droite du lobby) ou retire d’anciens tournois dans Stats.',
            'To free space: delete a profile you no longer need (profile button, top right of the lobby) or remove old tournaments in Stats.',
          )}
        </p>
        )}
      </div>
      <button onClick={dismiss}>{t('Compris', 'Got it')}</button>
    </aside>
  );
}
