// The controls every start screen shares: the mode switch with the buy-in
// advice, the game pace, the table count and the start button.
import { money } from '../../app/format';
import { t } from '../../app/i18n';
import { PACES, paceOf, tx } from '../../app/lobby/content';
import { canAfford } from '../bankroll/ledger';
import * as api from './api';
import type { SetupCtrl } from './ctrl';

export function ModeSwitch({ ctrl, buyin }: { ctrl: SetupCtrl; buyin: number }) {
  const serious = ctrl.mode === 'serious';
  const advice = serious ? api.advice(ctrl.bankroll.balance, buyin) : null;
  return (
    <div class="setup-row mode-switch">
      <span class="row-label">Mode</span>
      <div class="segmented" role="group" aria-label="Mode">
        <button class={serious ? '' : 'pressed'} aria-pressed={!serious} data-mode="learn" onClick={() => ctrl.setMode('learn')}>
          {t('Apprentissage', 'Practice')}
        </button>
        <button class={serious ? 'pressed' : ''} aria-pressed={serious} data-mode="serious" onClick={() => ctrl.setMode('serious')}>
          {t(`Sérieux · ${money(ctrl.bankroll.balance)}`, `Serious · ${money(ctrl.bankroll.balance)}`)}
        </button>
      </div>
      <p class="row-note">
        {serious ? (
          <>
            {t(
              `Le buy-in (${money(buyin)}) est débité de ta bankroll fictive, tes gains y sont crédités.`,
              `The buy-in (${money(buyin)}) is taken from your play-money bankroll, and your winnings are added to it.`,
            )}{' '}
            <span class="advice" data-advice={advice!.level} style={{ color: advice!.colour }}>{tx([advice!.text.fr, advice!.text.en])}</span>
          </>
        ) : (
          t('Tournois gratuits : tu peux te tromper sans rien perdre.', 'Free tournaments: you can make mistakes without losing anything.')
        )}
      </p>
    </div>
  );
}

export function PacePicker({ pace, onPick, note }: { pace: string; onPick: (id: string) => void; note?: boolean }) {
  const chosen = paceOf(pace);
  return (
    <div class="setup-row">
      <span class="row-label">{t('Rythme du jeu', 'Game pace')}</span>
      <div class="segmented" role="group" aria-label={t('Rythme du jeu', 'Game pace')}>
        {PACES.map((p) => (
          <button key={p.id} class={p.id === chosen.id ? 'pressed' : ''} aria-pressed={p.id === chosen.id} onClick={() => onPick(p.id)}>
            {tx(p.label)}
          </button>
        ))}
      </div>
      <p class="row-note">
        {tx(chosen.hint)}
        {note && ' ' + t('Modifiable pendant la partie.', 'Can be changed during the game.')}
      </p>
    </div>
  );
}

export function TableCount({ ctrl, buyin }: { ctrl: SetupCtrl; buyin: number }) {
  const n = ctrl.tables();
  const serious = ctrl.mode === 'serious';
  return (
    <div class="setup-row">
      <span class="row-label">Tables</span>
      <div class="segmented" role="group" aria-label="Tables">
        {[1, 2, 3, 4].map((k) => (
          <button key={k} class={k === n ? 'pressed' : ''} aria-pressed={k === n} onClick={() => ctrl.setTables(k)}>
            {k === 1 ? '1 table' : `${k} tables`}
          </button>
        ))}
      </div>
      <p class="row-note">
        {n === 1
          ? t('Une seule table.', 'A single table.')
          : t(
              `${n} tournois en parallèle, comme en ligne : l’app t’amène sur la table où c’est à toi de jouer. Pause et coach arrêtent toutes les tables.`,
              `${n} tournaments at once, like online: the app takes you to the table where it is your turn. Pause and the coach stop every table.`,
            )}
        {serious && n > 1 && (
          <>
            {' ' + t(`${n} buy-ins : `, `${n} buy-ins: `)}
            <b data-buyins-total>{money(n * buyin)}</b>.
          </>
        )}
        {serious && n > 1 && !canAfford(ctrl.bankroll, n * buyin) && (
          <span class="error">
            {' ' + t(`Bankroll insuffisante pour ${n} tables : seules les tables payables seront lancées.`, `Bankroll too small for ${n} tables: only the tables you can pay for will start.`)}
          </span>
        )}
      </p>
    </div>
  );
}

export function StartButton({ ctrl, buyin, label, onStart, plain }: { ctrl: SetupCtrl; buyin: number; label: string; onStart: () => void; plain?: boolean }) {
  const serious = ctrl.mode === 'serious';
  const ok = ctrl.canPay(buyin);
  return (
    <button
      class="primary start-button"
      data-start
      disabled={!ok}
      title={ok ? undefined : t('Bankroll insuffisante : recharge-la dans Stats ou choisis un buy-in plus petit.', 'Not enough bankroll: top it up in Stats or pick a smaller buy-in.')}
      onClick={onStart}
    >
      {serious && !plain ? t(`Lancer · payer ${money(buyin)}`, `Start · pay ${money(buyin)}`) : label}
    </button>
  );
}
