// What covers the table: the pause veil, the coach's interruption, the end
// banner with its countdown and confetti, and the result card.
import { money, oneDecimal, ordinal, whole } from '../app/format';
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

function Result({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  const won = v.phase === 'won';
  const q = v.quality;
  const pct = q.decisions > 0 ? Math.round((100 * q.correct) / q.decisions) : 100;
  return (
    <div class="veil result" data-overlay="result">
      <div class="result-card">
        <div class="eyebrow">{v.name}</div>
        <h2>{won ? t('Tu remportes le tournoi !', 'You win the tournament!') : t(`Éliminé · ${v.finishPlace ?? 0}e place`, `Busted · ${ordinal(v.finishPlace ?? 0)} place`)}</h2>
        <div class="result-figs">
          <div><span class="muted">{t('Gain', 'Prize')}</span><strong>{(v.prize ?? 0) > 0 ? money(v.prize ?? 0) : '—'}</strong></div>
          <div><span class="muted">{t('Mains jouées', 'Hands played')}</span><strong>{whole(v.records)}</strong></div>
          <div><span class="muted">{t('Décisions correctes', 'Correct decisions')}</span><strong>{t(`${pct} %`, `${pct}%`)}</strong></div>
          <div><span class="muted">{t('EV perdue', 'EV lost')}</span><strong>{oneDecimal(q.evLost)} BB</strong></div>
        </div>
        <div class="row">
          <button class="primary" onClick={ctrl.quit}>{t('Retour au menu', 'Back to the menu')}</button>
          <button onClick={() => ctrl.open('history')}>{t('Revoir les mains', 'Review the hands')}</button>
        </div>
      </div>
    </div>
  );
}

export function Overlays({ ctrl }: { ctrl: TableCtrl }) {
  const v = ctrl.view;
  if (v.phase !== 'playing') {
    if (ctrl.showResult()) return <Result ctrl={ctrl} />;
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
  if (v.freeze) {
    const f = v.freeze;
    return (
      <div class="veil freeze" data-overlay="freeze">
        <div class="freeze-card">
          <div class="eyebrow">Coach</div>
          <h2>{f.label || t('Décision à revoir', 'A decision to review')}</h2>
          <p>
            {t('Joué :', 'Played:')} <strong>{f.taken}</strong> · {t('Référence :', 'Reference:')} <strong>{f.best}</strong> {f.bestFreqs ? `(${f.bestFreqs})` : ''}
          </p>
          {f.evLossBB !== undefined && <p class="loss">−{oneDecimal(f.evLossBB)} BB</p>}
          {f.reason && <p class="muted">{f.reason}</p>}
          <button class="primary" onClick={ctrl.continueAfterFreeze}>{t('Continuer', 'Continue')}</button>
        </div>
      </div>
    );
  }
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
