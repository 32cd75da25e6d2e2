// What covers the table: the pause veil, the coach's interruption, the end
// banner with its countdown and confetti, and the result card.
import { ordinal } from '../app/format';
import { CoachOverlay, ResultScreen } from '../coach/view';
import { t } from '../app/i18n';
import type { TableCtrl } from './ctrl';

function Confetti() {
  const colours = ['#D9B26A', '#C8363D', '#2F6FD6', '#2E8B57', '#EEF2F5'];
  return (
    <div class="confetti" aria-hidden="true">
      {Array.from({ length: 60 }, (_, i) => (
        <span key={i} style={{ left: `${(i * 37) % 100}%`, background: colours[i % colours.length], animationDelay: `${(i % 12) * 140}ms`, animationDuration: `${2200 + (i % 7) * 260}ms` }} />
      ))}
    </div>
  );
}

export function Overlays({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  if (v.phase !== 'playing') {
    if (ctrl.showResult()) return <ResultScreen ctrl={ctrl} />;
    const won = v.phase === 'won';
    return (
      <>
        {won && <Confetti />}
        <div class="end-banner" data-overlay="end">
          <div class="end-title">
            {won ? t('Tu remportes le tournoi !', 'You win the tournament!') : t(`Éliminé · ${v.finishPlace ?? 0}e place`, `Busted · ${ordinal(v.finishPlace ?? 0)} place`)}
          </div>
          <div class="muted">
            {t('résultat dans', 'result in')} {Math.ceil(ctrl.endLeftMs() / 1000)} s
          </div>
          <button class="primary" onClick={ctrl.askResult}>{t('Voir le résultat', 'See the result')}</button>
        </div>
      </>
    );
  }
  if (v.freeze) return <CoachOverlay ctrl={ctrl} />;
  if (v.paused) {
    return (
      <div class="veil pause" data-overlay="pause">
        <div class="pause-text">{t('Tournoi en pause · les horloges sont arrêtées', 'Tournament paused · the clocks are stopped')}</div>
        <button class="primary" onClick={ctrl.togglePause}>{t('Reprendre', 'Resume')} (P)</button>
      </div>
    );
  }
  return null;
}
