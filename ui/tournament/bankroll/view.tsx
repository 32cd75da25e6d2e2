// The bankroll card of the Stats tab: balance and result, top-up / start
// over, the balance chart, eight figures and the last entries of the ledger.
import { money, oneDecimal, ordinal, pct, whole } from '../../app/format';
import { t } from '../../app/i18n';
import { LineChart, niceStep, ticksBetween } from '../../shared/chart/chart';
import type { BankrollCtrl } from './ctrl';
import { TOP_UP_AMOUNTS, type BankrollStats, type LedgerEntry } from './ledger';
import './bankroll.css';

const MINUS = '\u2212';
const GREEN = '#9FD3A8';
const RED = '#E6A0A0';

export function signedMoney(x: number): string {
  const c = Math.round(x * 100);
  return (c < 0 ? MINUS : c > 0 ? '+' : '') + money(Math.abs(c) / 100);
}

const wholeDollars = (x: number) => t(`${whole(x)} $`, `$${whole(x)}`);
const dateText = (ms: number) => new Date(ms).toLocaleDateString(t('fr-FR', 'en-US'), { day: 'numeric', month: 'short' });
const dateTimeText = (ms: number) =>
  new Date(ms).toLocaleString(t('fr-FR', 'en-US'), { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });

// Vertical range of the balance chart: every balance and the starting
// capital, widened by 8% of the span each side (by 1 when the span is under
// 1), never below 0.
export function balanceRange(balances: number[], start: number): [number, number] {
  let lo = Math.min(start, ...balances);
  let hi = Math.max(start, ...balances);
  const span = hi - lo;
  if (span < 1) {
    lo -= 1;
    hi += 1;
  } else {
    lo -= 0.08 * span;
    hi += 0.08 * span;
  }
  return [Math.max(0, lo), hi];
}

function kindText(c: BankrollStats['curve'][number]): string {
  if (c.reset) return t('remise à zéro', 'reset');
  if (c.kind === 'deposit') return t('dépôt', 'deposit');
  if (c.kind === 'buyin') return 'buy-in';
  return t('résultat', 'result');
}

function BalanceChart({ stats }: { stats: BankrollStats }) {
  const curve = stats.curve;
  if (curve.length < 2) {
    return (
      <p class="muted chart-empty">
        {t(
          'Lance un tournoi en mode Sérieux : ta courbe de bankroll apparaîtra ici, buy-in après buy-in.',
          'Start a tournament in Serious mode: your bankroll graph will appear here, buy-in after buy-in.',
        )}
      </p>
    );
  }
  const start = stats.deposits;
  const balances = curve.map((c) => c.balance);
  const range = balanceRange(balances, start);
  const step = niceStep(range[1] - range[0]);
  const xs = curve.map((_, i) => i);
  const colour = balances[balances.length - 1] >= start ? GREEN : RED;
  return (
    <LineChart
      xs={xs}
      lines={[
        { values: balances, colour, width: 2 },
        { values: xs.map(() => start), colour: '#9aa7b3', dash: [5, 5], width: 1 },
      ]}
      width={760}
      height={220}
      margins={{ left: 64, right: 16, top: 14, bottom: 26 }}
      yRange={range}
      yTicks={ticksBetween(range[0], range[1], step)}
      yLabel={(y) => (step >= 1 ? wholeDollars(y) : money(y))}
      xTicks={[]}
      xLabel={() => ''}
      xEnds={[dateText(curve[0].date), dateText(curve[curve.length - 1].date)]}
      marks={[{ y: start, label: t('capital de départ', 'starting capital'), colour: '#9aa7b3' }]}
      hover={(i) => `${money(curve[i].balance)} · ${kindText(curve[i])} · ${dateTimeText(curve[i].date)}`}
      ariaLabel={t('Évolution de la bankroll', 'Bankroll over time')}
    />
  );
}

function Figure({ label, value, hint }: { label: string; value: string; hint: string }) {
  return (
    <div class="br-figure">
      <div class="br-label">{label}</div>
      <div class="br-value">{value}</div>
      <div class="br-hint">{hint}</div>
    </div>
  );
}

function Figures({ s }: { s: BankrollStats }) {
  const none = '—';
  return (
    <div class="br-figures">
      <Figure label="ROI" value={s.invested > 0 ? (s.roi < 0 ? MINUS : '+') + oneDecimal(Math.abs(s.roi) * 100) + t(' %', '%') : none}
        hint={t('(gains − buy-ins) / buy-ins', '(winnings − buy-ins) / buy-ins')} />
      <Figure label={t('Tournois', 'Tournaments')} value={whole(s.played)}
        hint={s.wins > 0 ? t(`${s.wins} victoire${s.wins > 1 ? 's' : ''}`, `${s.wins} win${s.wins === 1 ? '' : 's'}`) : t('terminés', 'finished')} />
      <Figure label="ITM" value={s.played > 0 ? pct(s.itm) : none} hint={t('part des tournois payés', 'share of tournaments cashed')} />
      <Figure label={t('Investi', 'Invested')} value={money(s.invested)}
        hint={s.played > 0 ? t(`buy-in moyen ${money(s.avgBuyin)}`, `average buy-in ${money(s.avgBuyin)}`) : t('somme des buy-ins', 'total of buy-ins')} />
      <Figure label={t('Gains', 'Winnings')} value={money(s.won)}
        hint={s.bestCash > 0 ? t(`meilleur cash ${money(s.bestCash)}`, `best cash ${money(s.bestCash)}`) : t('somme des prix', 'total of prizes')} />
      <Figure label={t('Place moyenne', 'Average finish')}
        value={s.avgPlace === null ? none : t(`top ${Math.max(1, Math.round(100 * s.avgPlace))} %`, `top ${Math.max(1, Math.round(100 * s.avgPlace))}%`)}
        hint={t('du field', 'of the field')} />
      <Figure label={t('Plus haut', 'Peak')} value={money(s.peak)} hint={t('sommet de la bankroll', 'bankroll high point')} />
      <Figure label={t('Plus forte baisse', 'Largest drawdown')} value={s.drawdown > 0 ? MINUS + money(s.drawdown) : '0'} hint={t('depuis un sommet', 'from a peak')} />
    </div>
  );
}

function operation(e: LedgerEntry): string {
  if (e.kind === 'buyin') return 'Buy-in';
  if (e.kind === 'deposit') return t('Dépôt', 'Deposit');
  const place = e.place ?? 0;
  if (e.amount > 0) return t(`Gain · ${ordinal(place)}`, `Cash · ${ordinal(place)}`);
  if (place > 0) return t(`Éliminé · ${ordinal(place)}`, `Busted · ${ordinal(place)}`);
  return t('Abandonné', 'Abandoned');
}

function Ledger({ ctrl }: { ctrl: BankrollCtrl }) {
  const entries = ctrl.bankroll.entries;
  if (entries.length <= 1) return null;
  const last = entries.slice(-15).reverse();
  return (
    <table class="br-ledger">
      <thead>
        <tr>
          <th>Date</th>
          <th>{t('Opération', 'Transaction')}</th>
          <th>{t('Tournoi', 'Tournament')}</th>
          <th class="num">{t('Montant', 'Amount')}</th>
          <th class="num">{t('Solde', 'Balance')}</th>
          <th />
        </tr>
      </thead>
      <tbody>
        {last.map((e, i) => (
          <tr key={`${e.date}-${i}`} data-kind={e.kind}>
            <td>{dateTimeText(e.date)}</td>
            <td>{operation(e)}</td>
            <td class="br-name">{e.name ? t(`${e.name} · ${whole(e.field ?? 0)} j.`, `${e.name} · ${whole(e.field ?? 0)} pl.`) : '—'}</td>
            <td class={e.amount < 0 ? 'num neg' : 'num'}>{signedMoney(e.amount)}</td>
            <td class="num">{money(e.balance)}</td>
            <td>
              {e.kind === 'payout' && e.key && (
                <button class={ctrl.removeArmed === e.key ? 'danger armed' : 'danger'} data-remove={e.key} onClick={() => ctrl.pressRemove(e.key!)}>
                  {ctrl.removeArmed === e.key ? t('Buy-in rendu ?', 'Refund the buy-in?') : t('Retirer', 'Remove')}
                </button>
              )}
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function BankrollCard({ ctrl }: { ctrl: BankrollCtrl }) {
  const s = ctrl.stats();
  const b = ctrl.bankroll;
  return (
    <section class="block bankroll-card" data-card="bankroll">
      <div class="br-head">
        <div>
          <div class="eyebrow">{t('Bankroll · mode Sérieux', 'Bankroll · Serious mode')}</div>
          <div class="br-balance" data-balance={b.balance}>{money(b.balance)}</div>
          <div class="muted">
            {t(`capital de départ ${money(s.deposits)} · résultat ${signedMoney(s.profit)}`, `starting capital ${money(s.deposits)} · result ${signedMoney(s.profit)}`)}
            {s.running > 0 && t(` · ${s.running} tournoi${s.running > 1 ? 's' : ''} en cours`, ` · ${s.running} tournament${s.running > 1 ? 's' : ''} in progress`)}
          </div>
        </div>
        <button onClick={ctrl.toggleTopUp} aria-expanded={ctrl.topUpOpen}>{t('Recharger / repartir', 'Top up / start over')}</button>
      </div>
      {ctrl.topUpOpen && (
        <div class="br-topup">
          <label>
            <span>{t('Montant fictif', 'Play-money amount')}</span>
            <select value={String(ctrl.amount)} onChange={(e) => ctrl.setAmount(Number((e.target as HTMLSelectElement).value))}>
              {TOP_UP_AMOUNTS.map((a) => (
                <option key={a} value={String(a)}>{money(a)}</option>
              ))}
            </select>
          </label>
          <button class="primary" onClick={ctrl.addFunds}>{t('Ajouter à la bankroll', 'Add to the bankroll')}</button>
          <button class={ctrl.resetArmed() ? 'danger armed' : 'danger'} onClick={ctrl.pressReset}>
            {ctrl.resetArmed() ? t('Confirmer : repartir de zéro', 'Confirm: start from scratch') : t('Repartir de zéro avec ce montant', 'Start from scratch with this amount')}
          </button>
        </div>
      )}
      <h3>{t('Évolution de la bankroll (solde après chaque buy-in et chaque résultat)', 'Bankroll over time (balance after every buy-in and every result)')}</h3>
      <BalanceChart stats={s} />
      <Figures s={s} />
      <Ledger ctrl={ctrl} />
    </section>
  );
}
